// The collection over the shipped content: one skin per player car in the cars' order, the
// upgrade meshes a car shows for its levels (the player's car from the store at every reset),
// the tube's add-on block, and a bad skin file named by its field.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "../../game_fixture.h"
#include "engine/core/layers.h"
#include "engine/core/transform.h"
#include "engine/render/renderer.h"
#include "engine/resources/resources.h"
#include "framework/events/events.h"
#include "framework/helpers/data_error.h"
#include "framework/managers/storage_manager.h"
#include "framework/serialization/poolable_block.h"
#include "framework/serialization/serialized_block_data.h"
#include "game/entities/car/car.h"
#include "game/entities/characters/character.h"
#include "game/entities/particles/car_tube_particles_controller.h"
#include "game/entities/particles/particle_family.h"
#include "game/entities/skins/car_skin_controller.h"
#include "game/managers/data_manager.h"
#include "game/managers/player_manager.h"
#include "game/managers/settings_manager.h"
#include "game/managers/skin_manager.h"
#include "game/settings/car_skin_settings.h"

namespace {

using Tolvar::PoolableBlock;
using Tolvar::Application::Entities::Car;
using Tolvar::Application::Entities::CarSkinController;
using Tolvar::Application::Managers::DataManager;
using Tolvar::Application::Managers::PlayerManager;
using Tolvar::Application::Managers::SkinManager;
using Tolvar::Application::Settings::CarSkinSettings;
using Tolvar::Managers::StorageManager;

// A missing holder and a holder without a mesh both give "(none)", so a failed check prints
// readable text instead of dereferencing null.
std::string MeshOf(const Engine::MeshFilter* holder) {
    return holder && holder->sharedMesh ? holder->sharedMesh->Name() : std::string("(none)");
}

class Collection : public GameTest::BootedGame {
protected:
    // The index is shared by the car data and carSkinSettings, so Build(2) gives the car whose
    // skin is carSkinSettings[2]. The block member holds just the latest car built; a test that
    // builds several must finish with one before the next.
    CarSkinController& Build(int car) {
        block = PoolableBlock::Create(*DataManager::GetCarData(car));
        auto* controller = block->Object().GetComponentInChildren<CarSkinController>();
        EXPECT_NE(controller, nullptr);
        return *controller;
    }
    PoolableBlock* block = nullptr;
};

TEST_F(Collection, HasOneSkinPerPlayerCarInTheCarsOrder) {
    const auto& cars = DataManager::GetCarsData();
    // The loop indexes carSkinSettings with the cars' index, so the sizes must match before it
    // starts or it would read past the end.
    ASSERT_EQ(DataManager::carSkinSettings.size(), cars.size());
    ASSERT_EQ(SkinManager::GetSkinsCount(), static_cast<int>(cars.size()));
    for (size_t i = 0; i < cars.size(); ++i) {
        const std::string car = cars[i]->Path(), skin = DataManager::carSkinSettings[i]->Path();
        // Compares from the last slash on: a car path ending in "/Pickup" needs a skin path ending
        // in "/Pickup" at the same index. The folders before it may differ.
        EXPECT_EQ(car.substr(car.rfind('/')), skin.substr(skin.rfind('/'))) << i;
        const auto& s = *DataManager::carSkinSettings[i];
        EXPECT_FALSE(s.skinName.empty());
        // Three elements are levels 0 to 2, the range the add-on test below walks through.
        EXPECT_EQ(s.wheelElements.size(), 3u);
        EXPECT_EQ(s.tubeElements.size(), 3u);
        // An empty list passes too; the check is that no listed glass lacks its mesh.
        EXPECT_TRUE(std::all_of(s.leftGlassElements.begin(), s.leftGlassElements.end(),
                                [](const auto& e) { return e.mesh != nullptr; }));
    }
    EXPECT_EQ(SkinManager::GetUnlockedCarIndexes(), (std::vector<int32_t>{0})) << "a fresh store owns car 0";
}

TEST_F(Collection, SetSkinShowsEachGroupsLevelOnItsHolders) {
    CarSkinController& skin = Build(0);
    ASSERT_EQ(skin.wheels.size(), 4u);
    ASSERT_TRUE(skin.leftGlass && skin.rightGlass && skin.tube && skin.bumperBack);
    // A fresh car shows level 0 of every group.
    EXPECT_NE(MeshOf(skin.bumperFront).find("_bumperFront0"), std::string::npos) << MeshOf(skin.bumperFront);

    // Neighbouring arguments get different levels, so swapping two of them would show. One glass
    // level sets both the left and the right side, and one bumper level sets front and back.
    skin.SetSkin(/*wheel*/ 2, /*glass*/ 1, /*tube*/ 2, /*bumper*/ 1);
    // Wheel meshes carry no level in their names: this car shows "Wheel" at level 0 and
    // "WheelStar" at level 2, on all four holders alike.
    for (const Engine::MeshFilter* wheel : skin.wheels) EXPECT_EQ(MeshOf(wheel), "WheelStar");
    EXPECT_NE(MeshOf(skin.leftGlass).find("_glassLeft1"), std::string::npos);
    EXPECT_NE(MeshOf(skin.rightGlass).find("_glassRight1"), std::string::npos);
    EXPECT_NE(MeshOf(skin.tube).find("_tube2"), std::string::npos);
    EXPECT_NE(MeshOf(skin.bumperFront).find("_bumperFront1"), std::string::npos);
    EXPECT_NE(MeshOf(skin.bumperBack).find("_bumperBack1"), std::string::npos);
    EXPECT_EQ(skin.currentTubeIndex, 2);

    skin.SetSkin(9, 9, 9, 9);  // past every group: the holders keep what they show
    EXPECT_EQ(MeshOf(skin.wheels[0]), "WheelStar");
    skin.SetDefaultSkin();
    EXPECT_EQ(MeshOf(skin.wheels[0]), "Wheel");
    EXPECT_NE(MeshOf(skin.tube).find("_tube0"), std::string::npos);
    // Tube level 2 was set above without building anything; the tests below call
    // InitializeTubeParticles before they expect a block.
    EXPECT_FALSE(skin.GetAdditionalTubeBlock()) << "an add-on is built only when asked for";
}

// The body and the five parts it shows draw as one mesh (the parts' renderers stand aside): every
// triangle of each, made once per combination, and another combination after a new skin.
TEST_F(Collection, TheBodyAndItsShownPartsDrawAsOneMesh) {
    CarSkinController& skin = Build(0);
    skin.SetSkin(0, 1, 2, 1);
    Engine::MeshFilter* parts[5] = {skin.leftGlass, skin.rightGlass, skin.tube, skin.bumperFront,
                                    skin.bumperBack};
    ASSERT_NE(parts[0], nullptr);
    // The glass hangs directly under the body, so its parent's filter is the one that shows the
    // merged mesh, while ownBodyMesh keeps the body's geometry without the parts.
    auto* body = parts[0]->GetTransform().Parent()->Object().GetComponent<Engine::MeshFilter>();
    ASSERT_TRUE(body && body->sharedMesh && skin.ownBodyMesh);
    // The expected total starts from the body alone and adds each part's count. The parts keep
    // their own meshes in their filters after the merge, which is what makes this sum possible.
    size_t triangles = skin.ownBodyMesh->TriangleCount();
    for (Engine::MeshFilter* part : parts) {
        triangles += part->sharedMesh->TriangleCount();
        // A part still drawn by its own renderer would appear twice, once by itself and once
        // inside the merged mesh.
        EXPECT_TRUE(part->Object().GetComponent<Engine::MeshRenderer>()->forceRenderingOff);
    }
    EXPECT_NE(body->sharedMesh, skin.ownBodyMesh);
    EXPECT_EQ(body->sharedMesh->TriangleCount(), triangles);
    // Compared by address below: the default levels must give a different mesh object, and going
    // back to glass 1, tube 2, bumper 1 must give this very one, not an equal copy.
    Engine::Mesh* merged = body->sharedMesh;
    skin.SetDefaultSkin();
    EXPECT_NE(body->sharedMesh, merged) << "the default parts are another mesh";
    skin.SetSkin(0, 1, 2, 1);
    EXPECT_EQ(body->sharedMesh, merged) << "made once";
}

// The shipped add-ons: the cars that name them get their stacks from tube level 1 on, another
// piece at each level, with the exhaust switch over two smoke and two flame particles; level 0
// has none.
TEST_F(Collection, TheTubesHigherLevelsBringTheirAddOnStacks) {
    int withAddOns = 0;
    for (size_t car = 0; car < DataManager::carSkinSettings.size(); ++car) {
        const CarSkinSettings& s = *DataManager::carSkinSettings[car];
        if (s.tubeAdditionBlocks.empty())
            continue;
        SCOPED_TRACE(s.skinName);
        ++withAddOns;
        CarSkinController& skin = Build(static_cast<int>(car));
        for (int level = 0; level < 3; ++level) {
            skin.SetSkin(0, 0, level, 0);
            // Comes after SetSkin, because the add-on is chosen by the tube level set there. Each
            // pass asks again, so the block and the particles checked below belong to the current
            // level.
            skin.InitializeTubeParticles();
            PoolableBlock* addOn = skin.GetAdditionalTubeBlock();
            if (level == 0) {
                EXPECT_EQ(addOn, nullptr);
                continue;
            }
            ASSERT_NE(addOn, nullptr) << level;
            // The block's own filter is its merged statics (none here): the stacks are a piece.
            std::vector<Engine::MeshFilter*> filters;
            addOn->Object().GetComponentsInChildren(filters, true);
            EXPECT_TRUE(std::any_of(filters.begin(), filters.end(), [&](const Engine::MeshFilter* f) {
                // At level 1 some filter must end in "_tubeAddOn1", at level 2 in "_tubeAddOn2"; a
                // block left over from the level before would fail here.
                return MeshOf(f).ends_with("_tubeAddOn" + std::to_string(level));
            })) << level;
            auto* tube = skin.GetTubeParticlesController();
            ASSERT_NE(tube, nullptr);
            ASSERT_EQ(tube->smokeParticles.size(), 2u);
            ASSERT_EQ(tube->boostParticles.size(), 2u);
            // The casts check the real type behind each pointer, so a flame placed in the smoke
            // list, or the reverse, is caught even though the counts are right.
            for (auto* p : tube->smokeParticles)
                EXPECT_NE(dynamic_cast<Tolvar::Application::Entities::ParticleSmoke*>(p), nullptr);
            for (auto* p : tube->boostParticles)
                EXPECT_NE(dynamic_cast<Tolvar::Application::Entities::ParticleBoost*>(p), nullptr);
        }
        // The level 2 add-on is still mounted at this point; it is released before the next car is
        // built.
        skin.ClearTubeParticles();
    }
    // Cars without add-ons are skipped above, so without this count the test would pass with
    // nothing checked. A lower bound leaves room for more cars.
    EXPECT_GE(withAddOns, 5) << "every car but the farm truck, which has stacks of its own";
}

class StoredUpgrades : public Collection {
protected:
    // The fixture calls this with the fresh store open and the game not yet booted, so the
    // start-up already finds these values.
    void BeforeBoot() override {
        StorageManager::SetString("unlockedCarIndexes", "[0, 2]");
        StorageManager::SetInt("currentCarDataIndex", 2);
        // The key is the group's name followed by the car's index: car 2 gets wheel level 1 and
        // bumper level 2. Its glass has nothing stored and is expected at level 0 below.
        StorageManager::SetInt("wheels2", 1);
        StorageManager::SetInt("bumper2", 2);
    }
};

TEST_F(StoredUpgrades, ThePlayersCarIsTheCurrentOneWithItsStoredUpgrades) {
    Tolvar::Events::RequestReset();
    Car* car = PlayerManager::GetPlayerCar();
    ASSERT_NE(car, nullptr);
    ASSERT_NE(car->skinController, nullptr) << "the car finds its skin controller when created";
    EXPECT_EQ(car->skinController->skinSettings, DataManager::carSkinSettings[2]);
    EXPECT_EQ(MeshOf(car->skinController->wheels[0]), "WheelSport");
    EXPECT_NE(MeshOf(car->skinController->bumperFront).find("_bumperFront2"), std::string::npos);
    EXPECT_NE(MeshOf(car->skinController->leftGlass).find("_glassLeft0"), std::string::npos);
    // Three steps quicken the car as they raise its speed figure.
    const auto& s = *DataManager::carSkinSettings[2];
    // The three steps are wheel level 1 plus bumper level 2. With a start speed of 100 and a step
    // of 10, say, the player's factor would be multiplied by 130 / 100 = 1.3.
    EXPECT_FLOAT_EQ(car->GetCharacter()->GetSpeedFactor(),
                    Tolvar::Application::Managers::SettingsManager::settings().playerSpeedFactor *
                        (s.startSpeed + 3 * s.speedStep) / s.startSpeed);
}

// The Pickup's skin with an add-on block (a tree stands in for the exhaust) at tube level 1.
class TubeAddOn : public ::testing::Test {
protected:
    // The resource root has to point at the mirror before anything boots, so this fixture does not
    // build on BootedGame and the test boots the game itself.
    void SetUp() override {
        const std::string path = "Prefabs/Entities/Cars.Settings/Skins/Pickup.json";
        // Reads the built file, not the mirror's link. Write then removes the link and puts a real
        // file in its place, so the built resources stay unchanged.
        std::ifstream shipped(std::filesystem::path(TOLVAR_BINARY_DIR) / "resources" / path);
        auto json = nlohmann::json::parse(shipped);
        // One path per tube level, in order: the tree belongs to level 1, and the empty entries
        // leave levels 0 and 2 without an add-on.
        json["tubeAdditionBlocksPaths"] = {"", "Data/Trees/Tree.1", ""};
        mirror.Write(path, json.dump());
        Engine::Resources::SetRoot(mirror.Root().string());
    }
    GameTest::ResourceMirror mirror{"tube"};
};

TEST_F(TubeAddOn, ATubeLevelWithAnAddOnBuildsItUnderTheBodyOnTheCarsLayerAndReleasesIt) {
    // Declared before the scene so that it is destroyed after it.
    const Engine::EngineShutdownGuard shutdown;
    Engine::Scene scene;
    Engine::AddEngineSystems(scene);
    Tolvar::Application::Boot(scene);
    // Looks the car up by path, so the test does not depend on the cars' order. The slash keeps
    // out a longer name that merely ends in "Pickup"; -1 stops the test at the assertion below.
    const int pickup = [] {
        const auto& cars = DataManager::GetCarsData();
        for (size_t i = 0; i < cars.size(); ++i)
            if (cars[i]->Path().ends_with("/Pickup"))
                return static_cast<int>(i);
        return -1;
    }();
    ASSERT_GE(pickup, 0);
    PoolableBlock* block = PoolableBlock::Create(*DataManager::GetCarData(pickup));
    auto& skin = *block->Object().GetComponentInChildren<CarSkinController>();
    Car& car = *block->Object().GetComponentInChildren<Car>();

    skin.SetSkin(0, 0, 0, 0);
    skin.InitializeTubeParticles();
    EXPECT_EQ(skin.GetAdditionalTubeBlock(), nullptr) << "level 0 has no add-on path";

    skin.SetSkin(0, 0, 1, 0);
    skin.InitializeTubeParticles();
    PoolableBlock* addOn = skin.GetAdditionalTubeBlock();
    ASSERT_NE(addOn, nullptr);
    EXPECT_EQ(addOn->GetTransform().Parent(), &car.bodies->GetTransform());
    // The layer is borrowed: the block takes the car's while mounted and must be back on "Default"
    // once released, as the last check requires, or its next user would get it on the car's layer.
    EXPECT_EQ(addOn->Object().Layer(), car.Object().Layer());
    skin.InitializeTubeParticles();  // again: the first goes back before the next is built
    PoolableBlock* second = skin.GetAdditionalTubeBlock();
    ASSERT_NE(second, nullptr);
    skin.ClearTubeParticles();
    EXPECT_EQ(skin.GetAdditionalTubeBlock(), nullptr);
    // The pointer is still usable after the release because the block goes back to its pool
    // instead of being destroyed.
    EXPECT_FALSE(second->isCreated) << "returned to its pool";
    EXPECT_EQ(second->Object().Layer(), Engine::Layers::NameToLayer("Default"));
}

TEST_F(Collection, ABadSkinFileIsNamedByItsField) {
    struct Case {
        const char* json;
        const char* field;
    };
    // Each case has a flaw to be named: an empty name, an empty back bumper list, and a second
    // wheel whose mesh does not exist, counted from zero as wheels[1]. The first case also lacks
    // the other lists, yet the name must be reported.
    for (
        const Case& c : {
            Case{R"({"skinName": "", "wheels": [{"meshPath": "Models/car%Wheel"}]})", "skinName"},
            Case{R"({"skinName": "X", "wheels": [{"meshPath": "Models/car%Wheel"}],
                      "bumpersFront": [{"meshPath": "Models/car%Wheel"}], "bumpersBack": [],
                      "leftGlasses": [{"meshPath": "Models/car%Wheel"}], "rightGlasses": [{"meshPath": "Models/car%Wheel"}],
                      "tubes": [{"meshPath": "Models/car%Wheel"}]})",
                 "bumpersBack"},
            Case{
                R"({"skinName": "X", "wheels": [{"meshPath": "Models/car%Wheel"}, {"meshPath": "Models/car%Nope"}],
                      "bumpersFront": [{"meshPath": "Models/car%Wheel"}], "bumpersBack": [{"meshPath": "Models/car%Wheel"}],
                      "leftGlasses": [{"meshPath": "Models/car%Wheel"}], "rightGlasses": [{"meshPath": "Models/car%Wheel"}],
                      "tubes": [{"meshPath": "Models/car%Wheel"}]})",
                "wheels[1].meshPath"},
        }) {
        CarSkinSettings s;
        s.SetPath("Skins/Bad");
        try {
            // Reading and initializing share the try block, so the error may come from either
            // step.
            s.ReadJson(nlohmann::json::parse(c.json), Tolvar::JsonMode::Strict, "Skins/Bad");
            s.Initialize();
            // Reached when nothing was thrown; it records the failure and lets the remaining cases
            // run.
            ADD_FAILURE() << "accepted " << c.json;
        } catch (const Tolvar::DataError& e) {
            // The quotes are part of the search, so the message must hold the exact field name and
            // not a longer one containing it.
            EXPECT_NE(std::string(e.what()).find(std::string("'") + c.field + "'"), std::string::npos)
                << e.what();
            EXPECT_NE(std::string(e.what()).find("Skins/Bad"), std::string::npos) << e.what();
        }
    }
}

}  // namespace
