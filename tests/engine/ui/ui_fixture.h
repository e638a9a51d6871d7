/*
 * Base for tests that drive UI elements and check what they receive. SetUp fixes the screen size,
 * clears input and creates the canvas; Element then places objects under it, and Button adds an
 * image and a Recorder. Recorders made by Button write to the fixture's one log, so a test can
 * compare the order of events across several objects.
 */
#pragma once
// A scene with one canvas and helpers to place elements on it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/input.h"
#include "engine/core/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_system.h"

namespace UiTest {

using namespace Engine;

// Logs every pointer event it receives as "<object>:<event>".
class Recorder : public Component,
                 public PointerEnterHandler,
                 public PointerExitHandler,
                 public PointerDownHandler,
                 public PointerUpHandler,
                 public PointerClickHandler,
                 public SelectHandler,
                 public DeselectHandler {
public:
    // Not owned, and Add uses it without a check, so it must be set before the first event
    // arrives.
    std::vector<std::string>* log = nullptr;
    void Add(const char* what) { log->push_back(Object().Name() + ":" + what); }
    void OnPointerEnter(const PointerEventData&) override { Add("enter"); }
    void OnPointerExit(const PointerEventData&) override { Add("exit"); }
    void OnPointerDown(const PointerEventData&) override { Add("down"); }
    void OnPointerUp(const PointerEventData&) override { Add("up"); }
    void OnPointerClick(const PointerEventData&) override { Add("click"); }
    void OnSelect(const PointerEventData&) override { Add("select"); }
    void OnDeselect(const PointerEventData&) override { Add("deselect"); }
};

// Only clicks (a button-like element).
class ClickRecorder : public Component, public PointerClickHandler {
public:
    // Button attaches a Recorder, not this class, so a test that adds one sets the log itself.
    std::vector<std::string>* log = nullptr;
    void OnPointerClick(const PointerEventData&) override { log->push_back(Object().Name() + ":click"); }
};

class UiFixture : public ::testing::Test {
protected:
    Scene scene;
    SceneObject* canvasObject = nullptr;
    Canvas* canvas = nullptr;
    std::vector<std::string> log;

    // A derived fixture that overrides this must call it before Element, which falls back on
    // canvasObject when the parent is null.
    void SetUp() override {
        Screen::SetSize(540, 960);
        Input::Reset();
        canvasObject = &scene.CreateObject("Canvas");
        canvas = &canvasObject->AddComponent<Canvas>();
    }

    SceneObject& Element(const std::string& name, SceneObject* parent, Vector2 anchorMin, Vector2 anchorMax,
                         Vector2 position, Vector2 size, Vector2 pivot = {0.5f, 0.5f}) {
        SceneObject& o = scene.CreateObject(name, &(parent ? parent : canvasObject)->GetTransform());
        RectTransform& rt = RectTransform::Of(o);
        rt.SetAnchors(anchorMin, anchorMax);
        rt.SetPivot(pivot);
        rt.SetAnchoredPosition(position);
        // With equal anchors this is the element's size. With split anchors it is added to the
        // span between them: anchors {0, 0} and {1, 0} with size {0, 400} give the parent's full
        // width and a height of 400.
        rt.SetSizeDelta(size);
        return o;
    }
    // A centred image of a size, with a recorder.
    Image& Button(const std::string& name, SceneObject* parent, Vector2 position, Vector2 size) {
        SceneObject& o = Element(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
        o.AddComponent<Recorder>().log = &log;
        return o.AddComponent<Image>();
    }
    Vector2 ScreenCenterOf(SceneObject& o) { return RectTransform::Of(o).ScreenRect().Center(); }
};

}  // namespace UiTest
