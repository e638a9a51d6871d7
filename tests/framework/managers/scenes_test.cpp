/*
 * Checks that the application-loaded event builds the camera, the canvas, the loose prefabs and
 * the screens from template files. Kinds and serializers are registered and the resources set up
 * first, a scene is created, and then a single event call does the building. The result is read
 * back from the managers and from the canvas children.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/scene.h"
#include "engine/resources/resources.h"
#include "framework/events/events.h"
#include "framework/managers/prefabs_manager.h"
#include "framework/managers/scenes_manager.h"
#include "framework/presentations/presentation_serializer.h"
#include "framework/presentations/screen.h"

using namespace Tolvar;
using namespace Tolvar::Managers;
namespace fs = std::filesystem;

namespace {
class Menu : public Screens::Screen {};
class Shop : public Screens::Screen {};
class About : public Screens::Screen {};
}  // namespace

TEST(ScenesManager, BuildsTheFixedSceneWhenTheApplicationHasLoaded) {
    // Pairs the presentation serializer with each short kind name, so that the templates may carry
    // values such as orderInParent.
    for (const char* kind : {"Menu", "Shop", "About"}) Presentations::PresentationSerializer::RegisterFor(kind);
    Engine::ComponentKinds::Register<Menu>("Test.Menu");
    Engine::ComponentKinds::Register<Shop>("Test.Shop");
    Engine::ComponentKinds::Register<About>("Test.About");
    // Must run before the event is called, because it also makes the manager react to it.
    ScenesManager::Initialize();  // registers the camera and canvas kinds too

    const fs::path root = fs::temp_directory_path() / ("tolvar-scenes-" + std::to_string(::getpid()));
    fs::remove_all(root);
    const auto write = [&](const std::string& relative, const std::string& text) {
        fs::create_directories((root / relative).parent_path());
        std::ofstream(root / relative) << text;
    };
    write("Prefabs/Cameras/camera.main.prefab", R"({"name": "camera.main", "components": [{"kind": "Tolvar.Entities.Camera"}]})");
    write("Prefabs/canvas.prefab", R"({"name": "canvas", "components": [{"kind": "Tolvar.Entities.Canvas"}]})");
    write("Prefabs/Misc/sun.prefab", R"({"name": "sun"})");
    // Menu and about share order 2 while shop has 1, so both the sorting and the handling of a tie
    // are covered.
    write("Prefabs/Screens/menu.prefab", R"({"name": "menu", "position": {"x": 5},
        "components": [{"kind": "Menu", "values": {"orderInParent": 2}}]})");
    write("Prefabs/Screens/shop.prefab", R"({"name": "shop", "components": [{"kind": "Shop", "values": {"orderInParent": 1}}]})");
    write("Prefabs/Screens/about.prefab", R"({"name": "about", "components": [{"kind": "About", "values": {"orderInParent": 2}}]})");
    Engine::Resources::SetRoot(root.string());

    // The scene has to exist before the event, since the building places its objects there.
    Engine::Scene scene;
    Events::ApplicationLoaded.Call();
    ASSERT_NE(CameraManager::camera, nullptr);
    EXPECT_EQ(CameraManager::camera->Object().Name(), "camera.main");
    ASSERT_NE(CanvasManager::canvas, nullptr);
    EXPECT_NE(scene.Find("sun"), nullptr);

    const auto& children = CanvasManager::canvas->GetTransform().Children();
    // Fatal on a mismatch, because the lines below index the children. The sun is in the scene but
    // not among them.
    ASSERT_EQ(children.size(), 3u);
    EXPECT_EQ(children[0]->Object().Name(), "shop");
    EXPECT_EQ(children[1]->Object().Name(), "about");  // equal order: resource order
    EXPECT_EQ(children[2]->Object().Name(), "menu");
    EXPECT_FLOAT_EQ(children[2]->LocalPosition().x, 5.0f);  // placement not kept: local values stay
    EXPECT_EQ(PrefabsManager::instances().size(), 5u);  // camera, canvas, three screens (sun has no node)
    auto* menu = children[2]->Object().GetComponent<Menu>();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->orderInParent, 2);
    // The template does not mention this field, so the value is the class default, left alone by
    // the serializer.
    EXPECT_TRUE(menu->disableOnStart);

    Engine::Resources::Reset();
    fs::remove_all(root);
}
