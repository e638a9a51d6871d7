/*
 * Registers the UI component kinds and checks that each listed name is found with and without its
 * Engine prefix, and that a component can be created from a kind alone.
 */
#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"

using namespace Engine;

TEST(UiKinds, RegisteredByShortAndFullNameAndCreatable) {
    RegisterUiKinds();
    for (const char* name :
         {"RectTransform", "Canvas", "CanvasGroup", "RectMask2D", "Image", "RawImage", "Text", "ScrollRect",
          "HorizontalLayoutGroup", "VerticalLayoutGroup", "ContentSizeFitter"}) {
        const ComponentKind* kind = ComponentKinds::Find(name);
        ASSERT_NE(kind, nullptr) << name;
        // Comparing pointers shows that both names lead to one entry, not to two equal ones.
        EXPECT_EQ(ComponentKinds::Find("Engine." + std::string(name)), kind);
    }
    Scene scene;
    SceneObject& o = scene.CreateObject("x");
    Component* c = o.AddComponent(*ComponentKinds::Find("Image"));
    ASSERT_NE(dynamic_cast<Image*>(c), nullptr);
    EXPECT_NE(o.GetComponent<RectTransform>(), nullptr);  // graphics bring their rectangle
}
