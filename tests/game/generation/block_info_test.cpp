// The track markers as block descriptions store them, and the points they hand out.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "framework/serialization/serializers_manager.h"
#include "game/boot/game_registration.h"
#include "game/generation/block_info.h"
#include "game/managers/states_manager.h"

using namespace Tolvar;
using namespace Tolvar::Application;
using Generation::BlockInfo;
using nlohmann::json;

namespace {

// A block root with a "navigation" child holding three points at z = 1, 2, 3 (the third
// inactive), and an "exit" child at (6, 0, 10).
struct Block {
    // These pointers refer to objects that the scene made. Block never deletes them, so it must
    // not be used once the scene is gone.
    Engine::SceneObject* root;
    Engine::SceneObject* navigation;
    std::vector<Engine::SceneObject*> points;
    Engine::SceneObject* exit;

    // Creation order matters because the tests address children by index: navigation is made first
    // and exit second, so path {0} is navigation, {0, 1} is points[1] and {1} is exit. The offsets
    // are local, so the same layout can stand at any position.
    Block(Engine::Scene& scene, Engine::Vector3 at) {
        root = &scene.CreateObject("block");
        root->GetTransform().SetPosition(at);
        navigation = &scene.CreateObject("navigation", &root->GetTransform());
        for (int i = 0; i < 3; ++i) {
            points.push_back(&scene.CreateObject("nav_" + std::to_string(i), &navigation->GetTransform()));
            points.back()->GetTransform().SetLocalPosition({0, 0, i + 1.0f});
        }
        points[2]->SetActive(false);
        exit = &scene.CreateObject("exit", &root->GetTransform());
        exit->GetTransform().SetLocalPosition({6, 0, 10});
    }
};

// Looks up the factory stored under the kind, calls it for a new serializer and fills that from
// the JSON. No component is touched yet: the caller sets root and then calls Deserialize, and may
// repeat both steps for other objects.
std::unique_ptr<BaseSerializer> Read(const std::string& kind, const json& values) {
    std::unique_ptr<BaseSerializer> s = SerializersManager::GetSerializerType(kind)();
    s->ReadJson(values, "test");
    return s;
}

// The path lists child indices walked down from the serializer's root, so {0, 1} is the second
// child of the first child.
json P(std::vector<int> path) {
    return {{"path", path}};
}

class Markers : public ::testing::Test {
protected:
    void SetUp() override { RegisterGame(); }
    Engine::Scene scene;
};

}  // namespace

TEST_F(Markers, StoredPointsResolveAgainstEachCopysRoot) {
    const auto s = Read("BlockInfo", {{"enabled", true},
                                      {"name", "marker"},
                                      {"playerNavigationPointsParent", P({0})},
                                      {"isPlayerNavigationPoints", true},
                                      {"playerNavigationPoints", {P({0, 1}), P({0, 0})}},
                                      {"blockIndex", 7}});
    // Both blocks have the same child layout but stand 50 apart, so one set of stored paths must
    // lead to different transforms.
    Block a(scene, {0, 0, 0}), b(scene, {0, 0, 50});
    for (Block* block : {&a, &b}) {
        auto& info = block->root->AddComponent<BlockInfo>();
        // Paths are resolved from root, so it has to be switched before Deserialize. Left on the
        // first block, the second pass would give b's component the transforms of a.
        s->root = block->root;
        s->Deserialize(info);
        EXPECT_EQ(info.blockIndex, 7);
        EXPECT_EQ(info.playerNavigationPointsParent, &block->navigation->GetTransform());
        // Stored order, not hierarchy order.
        ASSERT_EQ(info.playerNavigationPoints.size(), 2u);
        EXPECT_EQ(info.playerNavigationPoints[0], &block->points[1]->GetTransform());
        EXPECT_EQ(info.playerNavigationPoints[1], &block->points[0]->GetTransform());
        EXPECT_EQ(block->root->Name(), "marker");
        const auto* points = info.GetPlayerPoints({});
        ASSERT_NE(points, nullptr);
        // The first stored path is {0, 1}, the point at local z = 2. For b, whose root is at z =
        // 50, the offered point is therefore at z = 52.
        EXPECT_EQ((*points)[0], block->root->GetTransform().Position() + Engine::Vector3(0, 0, 2));
    }
}

TEST_F(Markers, AbsentPointArrayKeepsTheListAnEmptyOneClearsIt) {
    Block block(scene, {});
    auto& info = block.root->AddComponent<BlockInfo>();
    // Both lists start with one entry, so a list that was left alone can be told from one that was
    // cleared.
    info.botNavigationPoints = {&block.points[0]->GetTransform()};
    info.playerNavigationPoints = {&block.points[0]->GetTransform()};
    const auto s = Read("BlockInfo", {{"playerNavigationPoints", json::array()}});
    s->root = block.root;
    s->Deserialize(info);
    EXPECT_TRUE(info.playerNavigationPoints.empty());
    EXPECT_EQ(info.botNavigationPoints.size(), 1u);
}

TEST_F(Markers, RotaryAndScenarioKeepTheirOwnFields) {
    Block block(scene, {});
    auto& rotary = block.root->AddComponent<Generation::RotaryBlockInfo>();
    // Path {1} is the root's second child, the exit. blockIndex belongs to the base description
    // and has to be read along with the fields of the derived kind.
    auto r = Read("RotaryBlockInfo",
                  {{"turn", {{"x", 0}, {"y", -90}, {"z", 0}}}, {"endPosition", P({1})}, {"blockIndex", 3}});
    r->root = block.root;
    r->Deserialize(rotary);
    EXPECT_EQ(rotary.GetTurn(), Engine::Vector3(0, -90, 0));
    EXPECT_EQ(rotary.endPosition, &block.exit->GetTransform());
    EXPECT_EQ(rotary.blockIndex, 3);

    Engine::SceneObject& other = scene.CreateObject("other");
    auto& scenario = other.AddComponent<Generation::ScenarioBlockInfo>();
    // No turn is stored here, so GetTurn is expected to give the zero vector.
    auto s = Read("ScenarioBlockInfo", {{"type", 2}, {"blockIndex", 4}});
    s->root = &other;
    s->Deserialize(scenario);
    EXPECT_EQ(scenario.type, ScenarioType::Monster);
    EXPECT_EQ(scenario.GetTurn(), Engine::Vector3());
}

TEST_F(Markers, PointOffersFollowTheFlagsAndTheFinishOnlyInTheChestRoom) {
    Block block(scene, {});
    auto& info = block.root->AddComponent<BlockInfo>();
    auto& finish = block.root->AddComponent<Generation::FinishBlockInfo>();
    for (BlockInfo* b : {&info, static_cast<BlockInfo*>(&finish)}) {
        b->playerNavigationPointsParent = &block.navigation->GetTransform();
        // Only the parent has been set up to here. Validate fills the point list from its active
        // children and raises the player flag; nothing was given for bots, so their flag stays
        // down.
        b->Validate();
    }
    EXPECT_TRUE(info.isPlayerNavigationPoints);
    EXPECT_FALSE(info.isBotNavigationPoints);
    EXPECT_EQ(info.playerNavigationPoints.size(), 2u) << "the inactive point is left out";
    EXPECT_NE(info.GetPolicePoints({}), nullptr) << "the police follow the player line";
    // Withdraws the offer to the player alone. The police still get the same line until
    // DisablePoints withdraws everything.
    info.DisablePlayerPoints();
    EXPECT_EQ(info.GetPlayerPoints({}), nullptr);
    EXPECT_NE(info.GetPolicePoints({}), nullptr);
    info.DisablePoints();
    EXPECT_EQ(info.GetPolicePoints({}), nullptr);
    EXPECT_EQ(info.GetBotPoints({}), nullptr);

    EXPECT_EQ(finish.GetPlayerPoints({}), nullptr);
    // Nothing about the finish block itself changes between the two checks; the state alone
    // decides whether it offers its points, until they are disabled.
    Managers::StatesManager::ChangeState(Managers::StatesManager::State::ChestRoom);
    EXPECT_NE(finish.GetPlayerPoints({}), nullptr);
    finish.DisablePlayerPoints();
    EXPECT_EQ(finish.GetPlayerPoints({}), nullptr);
}

TEST_F(Markers, RotationAtAPoint) {
    Block block(scene, {});
    block.points[1]->GetTransform().SetEulerAngles({0, 90, 0});
    auto& info = block.root->AddComponent<BlockInfo>();
    info.playerNavigationPoints = {&block.points[0]->GetTransform(), &block.points[1]->GetTransform()};
    // The lookup goes by position: the point at z = 2 matches points[1], which was turned to a yaw
    // of 90. The angle between the two quaternions is compared, with a tolerance, because their
    // components may differ by rounding.
    const Engine::Quaternion found = info.GetRotationPoint(block.points[1]->GetTransform().Position());
    EXPECT_NEAR(Engine::Quaternion::Angle(found, Engine::Quaternion::Euler(0, 90, 0)), 0, 1e-3f);
    // No point lies at (9, 9, 9), so the marker value comes back and callers must test for it
    // before using the rotation.
    EXPECT_EQ(info.GetRotationPoint({9, 9, 9}), BlockInfo::notFoundRotation);
}
