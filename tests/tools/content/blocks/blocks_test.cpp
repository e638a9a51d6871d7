// The generated resources through the framework's own readers: block and car descriptions build
// with the block builder, templates parse and instantiate, the settings and the mixer load.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_mixer.h"
#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/resources/resources.h"
#include "engine/runtime/runtime.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "framework/entities/camera.h"
#include "framework/framework_registration.h"
#include "framework/helpers/extensions.h"
#include "framework/managers/pools_manager.h"
#include "framework/managers/prefab_template.h"
#include "framework/managers/settings_manager.h"
#include "framework/serialization/masked_pool.h"
#include "framework/serialization/poolable_block.h"
#include "framework/serialization/serialized_block_data.h"
#include "framework/serialization/serializers/unknown_fields.h"
#include "framework/serialization/serializers_manager.h"
#include "game/boot/game_registration.h"
#include "game/entities/camera/camera_main.h"
#include "game/entities/car/car.h"
#include "game/entities/characters/bot.h"
#include "game/entities/characters/player.h"
#include "game/entities/characters/player_monster.h"
#include "game/entities/characters/police_bot.h"
#include "game/entities/coin/coin.h"
#include "game/entities/control/control.h"
#include "game/entities/particle.h"
#include "game/events/events.h"
#include "game/scenarios/monster_blocks.h"
#include "tools/content/content_builder.h"
#include "content_world.h"

namespace {

namespace fs = std::filesystem;
using namespace Tolvar;
using nlohmann::json;

using ContentTest::ReadText;

std::vector<fs::path> Files(const fs::path& folder, const std::string& extension) {
    std::vector<fs::path> out;
    for (const auto& e : fs::recursive_directory_iterator(folder))
        if (e.is_regular_file() && e.path().extension() == extension)
            out.push_back(e.path());
    std::sort(out.begin(), out.end());
    return out;
}

// Stored values are read leniently by the game, so each is read here by its kind's own serializer
// and must leave nothing in the log: no member that names no field, none of the wrong type.
void CheckRecord(const std::string& kind, const json& values, const std::string& source) {
    const Engine::ComponentKind* k = Engine::ComponentKinds::Find(kind);
    ASSERT_NE(k, nullptr) << kind;
    SerializersManager::Factory factory = nullptr;
    ASSERT_NO_THROW(factory = SerializersManager::GetSerializerType(*k)) << kind;
    Engine::Log::ClearCaptured();
    {
        UnknownFieldsReport report(source + " " + kind);
        factory()->ReadJson(values, source + " " + kind);
    }
    EXPECT_EQ(Engine::Log::Captured(), "") << kind;
}

void CheckValuesStrictly(const json& object, const std::string& source) {
    for (const json& c : object.at("components"))
        if (c.contains("values"))
            CheckRecord(c.at("kind").get<std::string>(), c.at("values"), source);
    for (const json& child : object.at("children")) CheckValuesStrictly(child, source);
}

// The same for every component record of a block or car description.
void CheckDescriptionStrictly(const fs::path& file) {
    const json d = json::parse(ReadText(file));
    for (const json& element : d.at("maskElementsData"))
        for (const json& c : element.at("componentsInfo"))
            CheckRecord(c.at("fullComponentName").get<std::string>(),
                        json::parse(c.at("serializedJson").get<std::string>()), file.string());
}

class ContentResources : public ContentTest::ContentWorld {
protected:
    static void SetUpTestSuite() { BuildContent("blocks"); }
};

TEST_F(ContentResources, EveryBlockBuildsWithTheFrameworkBuilder) {
    int built = 0;
    for (const fs::path& file : Files(root / "Data/Blocks", ".json")) {
        SCOPED_TRACE(file.string());
        CheckDescriptionStrictly(file);
        PoolableBlock* block = PoolableBlock::Create({0, 0, 0}, Load(file));
        Engine::SceneObject* top = block->Root();
        ASSERT_NE(top, nullptr);
        EXPECT_EQ(top->Name(), file.stem().string());
        EXPECT_GT(block->size.w, 0.0f);

        // The road and the props are drawn by the block's one merged mesh, vertex colours kept,
        // with a white material that lets them through.
        const SerializedBlockData& data = *loaded.back();
        ASSERT_NE(data.combinedStaticsMesh, nullptr);
        EXPECT_GT(data.combinedStaticsMesh->TriangleCount(), 0u);
        EXPECT_EQ(data.combinedStaticsMesh->colors.size(), data.combinedStaticsMesh->vertices.size());
        auto* material = dynamic_cast<const Engine::Material*>(data.combinedStaticsMaterial);
        ASSERT_NE(material, nullptr) << "merged material not loaded";
        EXPECT_EQ(material->MainColor(), Engine::Color::White());
        auto* live = block->GetComponent<Engine::MeshFilter>();
        ASSERT_NE(live, nullptr);
        EXPECT_EQ(live->sharedMesh, data.combinedStaticsMesh.get()) << "the live block does not draw it";

        int roads = 0, grounds = 0, navigation = 0;
        Engine::Transform& t = top->GetTransform();
        for (int i = 0; i < t.ChildCount(); ++i) {
            Engine::SceneObject& child = t.GetChild(i)->Object();
            if (child.Name() == "navigation") {
                navigation = child.GetTransform().ChildCount();
                for (int k = 0; k < navigation; ++k)
                    EXPECT_EQ(child.GetTransform().GetChild(k)->Object().Name(), "nav_" + std::to_string(k));
                continue;
            }
            const bool road = child.Layer() == Engine::Layers::NameToLayer("Road");
            const bool ground = child.Layer() == Engine::Layers::NameToLayer("Ground");
            roads += road;
            grounds += ground;
            if (road || ground) {
                auto* collider = child.GetComponent<Engine::MeshCollider>();
                ASSERT_NE(collider, nullptr) << child.Name();
                ASSERT_NE(collider->SharedMesh(), nullptr) << child.Name() << ": collider mesh not loaded";
            }
            if (road) {
                EXPECT_EQ(child.GetComponent<Engine::MeshRenderer>(), nullptr)
                    << child.Name() << " drawn twice";
            }
            if (auto* filter = child.GetComponent<Engine::MeshFilter>()) {
                ASSERT_NE(filter->sharedMesh, nullptr) << child.Name() << ": mesh not loaded";
                EXPECT_GT(filter->sharedMesh->TriangleCount(), 0u);
            }
        }
        EXPECT_GE(roads, 1);
        EXPECT_GE(grounds, 1);
        EXPECT_GE(navigation, 2);
        ++built;
    }
    EXPECT_GE(built, 8);
}

// The data sets beside the track: every folder of the catalogue holds descriptions that build.
TEST_F(ContentResources, EveryDataSetBuilds) {
    for (const char* folder :
         {"Blocks/Start", "Blocks/Finish", "Blocks/Base", "Blocks/Scenarios", "Blocks/Scenarios.Base",
          "Blocks/Scenarios.Abstract", "Blocks/Scenarios.Finish", "Trees", "Rocks", "Grounds", "Cargos",
          "Blocks/Tutorial", "LuckyBox"}) {
        SCOPED_TRACE(folder);
        const auto files = Files(root / "Data" / folder, ".json");
        EXPECT_FALSE(files.empty());
        for (const fs::path& file : files) {
            SCOPED_TRACE(file.filename().string());
            CheckDescriptionStrictly(file);
            PoolableBlock* block = PoolableBlock::Create({0, 0, 0}, Load(file));
            ASSERT_NE(block->Root(), nullptr);
            EXPECT_GT(block->Root()->GetTransform().ChildCount(), 0);
        }
    }
}

TEST_F(ContentResources, CargoLoadsSettleAsLoosePieces) {
    Engine::SceneObject& floor = scene->CreateObject("floor");
    floor.GetTransform().SetPosition({0, -0.5f, 0});
    floor.AddComponent<Engine::BoxCollider>().SetSize({100, 1, 100});
    std::vector<Engine::Rigidbody*> pieces;
    float x = -20;
    for (const fs::path& file : Files(root / "Data/Cargos", ".json")) {
        SCOPED_TRACE(file.filename().string());
        PoolableBlock* load = PoolableBlock::Create({x, 1, 0}, Load(file));
        x += 5;
        Engine::Transform& t = load->Root()->GetTransform();
        ASSERT_GE(t.ChildCount(), 4);
        for (int i = 0; i < t.ChildCount(); ++i) {
            auto* body = t.GetChild(i)->Object().GetComponent<Engine::Rigidbody>();
            ASSERT_NE(body, nullptr) << t.GetChild(i)->Object().Name();
            EXPECT_GT(body->Mass(), 0.5f);
            pieces.push_back(body);
        }
    }
    // Dropped from a metre: after three seconds every piece lies on the floor or on another, and
    // the boxes and barrels are still (balls may roll on; in the car the bed's walls stop them).
    for (int i = 0; i < 180; ++i) scene->RunFrame(1.0f / 60);
    for (Engine::Rigidbody* body : pieces) {
        SCOPED_TRACE(body->Object().Name());
        const Engine::Vector3 p = body->Object().GetTransform().Position();
        EXPECT_GT(p.y, -0.05f);
        EXPECT_LT(p.y, 1.5f);
        if (!body->Object().GetComponent<Engine::SphereCollider>())
            EXPECT_LT(body->Velocity().Magnitude(), 0.2f);
    }
}

TEST_F(ContentResources, EveryCarBuildsAndRestsOnItsWheels) {
    // Every car set of the catalogue, and every car body of the model in one of them.
    const json pieces = json::parse(ReadText(root / "Models/car.pieces.json"));
    std::vector<fs::path> files;
    std::set<std::string> bodies;
    for (const char* folder : {"Cars", "BotsCars", "Cabriolet", "Police", "MonsterTruckBot",
                               "MonsterTruckPlayer", "CarsBase", "CarsStore"}) {
        const auto set = Files(root / "Data" / folder, ".json");
        EXPECT_FALSE(set.empty()) << folder;
        for (const fs::path& file : set) {
            files.push_back(file);
            const json d = json::parse(ReadText(file));
            // The body mesh is on a child of the root (it tilts); the wheels' meshes are no bodies.
            for (const json& e : d.at("maskElementsData"))
                for (const json& c : e.at("componentsInfo"))
                    if (c.at("fullComponentName") == "Engine.MeshFilter")
                        bodies.insert(
                            json::parse(c.at("serializedJson").get<std::string>()).at("sharedMeshPath"));
        }
    }
    for (const auto& [body, hubs] : pieces.items())
        if (hubs.contains("wheels"))
            EXPECT_TRUE(bodies.count("Models/car%" + body)) << body << " is no car's body";
    // A floor to stand on.
    Engine::SceneObject& floor = scene->CreateObject("floor");
    floor.GetTransform().SetPosition({0, -0.5f, 0});
    floor.AddComponent<Engine::BoxCollider>().SetSize({400, 1, 400});  // room for every car side by side
    int x = -150;
    std::vector<std::pair<std::string, Engine::Rigidbody*>> cars;
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.string());
        CheckDescriptionStrictly(file);
        PoolableBlock* block = PoolableBlock::Create({static_cast<float>(x), 0, 0}, Load(file));
        x += 7;
        Engine::SceneObject* car = block->Root();
        ASSERT_NE(car, nullptr);
        auto* body = car->GetComponent<Engine::Rigidbody>();
        ASSERT_NE(body, nullptr);
        EXPECT_GE(body->Mass(), 800.0f);
        EXPECT_NE(car->GetComponent<Engine::BoxCollider>(), nullptr);
        // Four wheel mounts, then the visual body (it tilts without moving the rigid body); the
        // car's sounds ride along after them.
        ASSERT_GE(car->GetTransform().ChildCount(), 5);
        ASSERT_NE(car->GetTransform().GetChild(4)->Object().GetComponent<Engine::MeshFilter>()->sharedMesh,
                  nullptr);
        // Parked as a driver leaves it: brakes on.
        auto* driven = car->GetComponent<Application::Entities::Car>();
        ASSERT_NE(driven, nullptr);
        driven->EnableBrakes(false);
        for (int i = 0; i < 4; ++i) {
            Engine::SceneObject& mount = car->GetTransform().GetChild(i)->Object();
            auto* wheel = mount.GetComponent<Engine::WheelCollider>();
            ASSERT_NE(wheel, nullptr) << mount.Name();
            EXPECT_GE(wheel->Radius(), 0.3f);
            EXPECT_GE(wheel->SuspensionDistance(), 0.1f);
            EXPECT_GE(wheel->SuspensionSpring().spring, 30000.0f);
            ASSERT_EQ(mount.GetTransform().ChildCount(), 1);
            auto* visual = mount.GetTransform().GetChild(0)->Object().GetComponent<Engine::MeshFilter>();
            ASSERT_NE(visual, nullptr);
            ASSERT_NE(visual->sharedMesh, nullptr) << "wheel mesh not loaded";
        }
        cars.push_back({file.stem().string(), body});
    }
    // Two seconds on the floor: every car settles on its four wheels at its modelled height.
    for (int i = 0; i < 120; ++i) scene->RunFrame(1.0f / 60);
    for (const auto& [name, body] : cars) {
        SCOPED_TRACE(name);
        const Engine::Vector3 p = body->Object().GetTransform().Position();
        EXPECT_NEAR(p.y, 0.0f, 0.06f);
        EXPECT_LT(body->Velocity().Magnitude(), 0.05f);
        EXPECT_LT((body->Object().GetTransform().Up() - Engine::Vector3{0, 1, 0}).Magnitude(), 0.02f);
        Engine::Transform& t = body->Object().GetTransform();
        for (int i = 0; i < 4; ++i)
            EXPECT_TRUE(t.GetChild(i)->Object().GetComponent<Engine::WheelCollider>()->IsGrounded());
    }
}

TEST_F(ContentResources, EveryTemplateParsesAndInstantiates) {
    // The check itself catches a misspelt member.
    EXPECT_NONFATAL_FAILURE(CheckRecord("Engine.Light", json{{"intensty", 1}}, "check"), "intensty");
    std::vector<std::unique_ptr<PrefabTemplate>> templates;  // copies keep no pointer into them
    std::map<std::string, Engine::SceneObject*> copies;
    for (const fs::path& file : Files(root / "Prefabs", ".prefab")) {
        SCOPED_TRACE(file.string());
        const std::string text = ReadText(file);
        CheckValuesStrictly(json::parse(text), file.string());
        std::unique_ptr<PrefabTemplate> t;
        ASSERT_NO_THROW(t = PrefabTemplate::Parse(text, file.string()));
        Engine::SceneObject& copy = t->Instantiate(*scene);
        EXPECT_EQ(copy.Name(), t->Root().name + "(Clone)");
        copies[fs::relative(file, root / "Prefabs").replace_extension("").string()] = &copy;
        templates.push_back(std::move(t));
    }
    // block, camera, canvas, sun, the three audio nodes, the skid mark, the two drivers, the touch
    // surface, the coin, the ten particle kinds (the blast and the lucky box's burst among them), the
    // robbers' shot, the sand burst, the tutorial's stop zone, the lucky box, the tutorial's bot, the
    // police, the bot truck, the scenarios' two players, the garage's driver, the models and chest
    // renderers, the store's showroom, and the interface's screens and popups (UI/Screens, UI/Popups:
    // the tutorial's instruction among them)
    size_t screens = 0;
    for (const auto& [path, copy] : copies)
        if (path.rfind("UI/Screens/", 0) == 0 || path.rfind("UI/Popups/", 0) == 0)
            ++screens;
    EXPECT_GE(screens, 2u);
    ASSERT_EQ(copies.size() - screens, 35u);
    // Each particle template carries its kind over a system it drives.
    for (const char* name :
         {"smoke", "boost", "speed", "crash", "hold.boost", "launch", "sand", "ice", "blow", "lucky.box"}) {
        SCOPED_TRACE(name);
        Engine::SceneObject* p = copies.at(std::string("Particles/particle.") + name);
        auto* particle = p->GetComponent<Application::Entities::Particle>();
        ASSERT_NE(particle, nullptr);
        EXPECT_NE(particle->System(), nullptr);
    }
    // The coin's spinning model is drawn, and found by the coin.
    const auto* coin = copies.at("Elements/coin")->GetComponent<Application::Entities::Coin>();
    ASSERT_NE(coin, nullptr);
    const auto* model = coin->Object().GetComponentInChildren<Engine::MeshRenderer>(true);
    ASSERT_NE(model, nullptr);
    EXPECT_NE(model->SharedMaterial(), nullptr);
    EXPECT_NE(copies.at("Characters/player")->GetComponent<Application::Entities::Player>(), nullptr);
    EXPECT_NE(copies.at("Characters/bot")->GetComponent<Application::Entities::Bot>(), nullptr);
    EXPECT_NE(copies.at("Characters/bot.police")->GetComponent<Application::Entities::PoliceBot>(), nullptr);
    EXPECT_NE(copies.at("Characters/player.monster")->GetComponent<Application::Entities::PlayerMonster>(), nullptr);
    EXPECT_NE(copies.at("UI/control")->GetComponent<Application::Entities::Control>(), nullptr);

    Engine::SceneObject* block = copies.at("Blocks/block");
    EXPECT_FALSE(block->ActiveSelf());
    EXPECT_NE(block->GetComponent<PoolableBlock>(), nullptr);
    EXPECT_NE(block->GetComponent<Engine::MeshFilter>(), nullptr);
    EXPECT_NE(block->GetComponent<Engine::MeshRenderer>(), nullptr);
    // It is the only block template, so the pools manager gives its class the one block pool.
    const Pool& blocks = Managers::PoolsManager::GetPool<PoolableBlock>();
    EXPECT_EQ(blocks.capacity, 100);
    EXPECT_EQ(Managers::PoolsManager::GetPools<PoolableBlock>().size(), 1u);

    // The following camera on the root; the lens, tagged and listening, up and behind on its holder.
    Engine::SceneObject* rig = copies.at("Cameras/camera.main");
    ASSERT_NE(rig->GetComponent<Application::Entities::CameraMain>(), nullptr);
    EXPECT_NE(rig->GetComponent<Application::Entities::CameraMain>()->GetCamera(), nullptr);
    Engine::Transform* lens = rig->GetTransform().Find("holder/camera");
    ASSERT_NE(lens, nullptr);
    Engine::SceneObject* camera = &lens->Object();
    EXPECT_EQ(camera->Tag(), "MainCamera");
    EXPECT_NE(camera->GetComponent<Engine::Camera>(), nullptr);
    EXPECT_NE(camera->GetComponent<Engine::AudioListener>(), nullptr);
    EXPECT_GT(camera->GetTransform().Position().y, 2.0f);
    EXPECT_LT(camera->GetTransform().Position().z, rig->GetTransform().Position().z);

    Engine::SceneObject* canvas = copies.at("UI/canvas");
    EXPECT_NE(canvas->GetComponent<Entities::Canvas>(), nullptr);
    EXPECT_NE(canvas->GetComponent<Engine::RectTransform>(), nullptr);
    ASSERT_NE(canvas->GetComponent<Engine::Canvas>(), nullptr);
    EXPECT_EQ(canvas->GetComponent<Engine::Canvas>()->referenceResolution, Engine::Vector2(1080, 1920));

    Engine::SceneObject* sun = copies.at("Misc/light.sun");
    auto* light = sun->GetComponent<Engine::Light>();
    ASSERT_NE(light, nullptr);
    EXPECT_EQ(light->type, Engine::LightType::Directional);
    EXPECT_EQ(light->shadows, Engine::LightShadows::Soft);
    EXPECT_GT(light->color.r, light->color.b);  // warm
    const Engine::Vector3 down = sun->GetTransform().Forward();
    EXPECT_LT(down.y, -0.6f);  // shining from high up
}

TEST_F(ContentResources, SettingsAndMixerLoadWithTheFrameworkReaders) {
    Managers::SettingsManager::ResetForTests();
    ASSERT_NO_THROW(Managers::SettingsManager::Initialize());
    EXPECT_TRUE(Managers::SettingsManager::settings().audio.music.isEnableByDefault);
    EXPECT_FALSE(Managers::SettingsManager::settings().data.index.empty());
    for (const char* name : {"settings.application", "settings.music", "settings.sound"})
        EXPECT_NO_THROW(Managers::SettingsManager::GetSettings(name)) << name;

    auto* mixer = Engine::Resources::Load<Engine::AudioMixer>("Audio/Mixer");
    ASSERT_NE(mixer, nullptr);
    EXPECT_NE(mixer->FindGroup("Music"), nullptr);
    EXPECT_NE(mixer->FindGroup("Sounds"), nullptr);
    EXPECT_TRUE(mixer->SetFloat("pitch", 0.5f));
    Managers::SettingsManager::ResetForTests();
}

// The truck on show by the stadium's entrance idles in smoke and revs into flames while the race
// is offered; an offer passed by lets it idle again.
TEST_F(ContentResources, TheIdleTruckBesideTheRaceOfferRevsWhileItIsOpen) {
    using Application::Scenarios::MonsterCarIdleTubeParticlesController;
    PoolableBlock* block =
        PoolableBlock::Create({0, 0, 0}, Load(root / "Data/Blocks/Scenarios/Scenario.Monster.json"));
    auto* truck = block->Object().GetComponentInChildren<MonsterCarIdleTubeParticlesController>(true);
    ASSERT_NE(truck, nullptr);
    ASSERT_EQ(truck->smokeParticles.size(), 1u);
    ASSERT_EQ(truck->boostParticles.size(), 1u);
    ASSERT_NE(truck->smokeParticles[0], nullptr);
    ASSERT_NE(truck->boostParticles[0], nullptr);
    const auto emits = [](Application::Entities::Particle* p) {
        return ParticleSystem_Emission::GetEmission(*p->System());
    };
    struct Step {
        const char* what;
        std::function<void()> event;
        bool smoke;
    };
    const Step steps[] = {
        {"built", [] {}, true},
        {"the offer opens", [] { Application::Events::ScenarioStopStarted.Call(); }, false},
        {"passed by", [] { Application::Events::ScenarioStopFinished.Call(); }, true},
    };
    truck->Subscribe();
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.event();
        EXPECT_EQ(emits(truck->smokeParticles[0]), s.smoke);
        EXPECT_EQ(emits(truck->boostParticles[0]), !s.smoke);
    }
    truck->Unsubscribe();
}

}  // namespace
