#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/physics/joints.h"
#include "engine/physics/physics_kinds.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/render_system.h"
#include "engine/render/renderer.h"
#include "engine/resources/resources.h"
#include "framework/managers/pools_manager.h"
#include "framework/serialization/masked_pool.h"
#include "framework/serialization/poolable_block.h"
#include "framework/serialization/serialization_config.h"
#include "framework/serialization/serialized_block_data.h"

using namespace Tolvar;
namespace fs = std::filesystem;

namespace {

class Coin : public Entities::Node, public IPoolable {
public:
    int GetPoolStartElementsCount() override { return 2; }
    void OnCreate() override { ++creates; }
    int creates = 0;
};

// Kinds in bit order: Transform 0, BoxCollider 1, Rigidbody 2, HingeJoint 3, Coin 4.
std::string Mask(std::initializer_list<int> bits) {
    std::vector<uint8_t> bytes(1, 0);
    for (int b : bits) bytes[0] |= static_cast<uint8_t>(1u << b);
    return MaskText::FromCodePoints({0x100u + bytes[0]});
}

std::string Quoted(const std::string& json) {
    std::string out = "\"";
    for (char c : json) {
        if (c == '\n')
            continue;
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + "\"";
}

std::string TransformValues(const std::string& name, bool enabled, float z = 0) {
    return Quoted(R"({"localPosition":{"x":0,"y":0,"z":)" + std::to_string(z) + R"(},"name":")" + name +
                  R"(","isEnabled":)" + (enabled ? "true" : "false") + "}");
}

std::string Component(const std::string& kind, const std::string& values) {
    return R"({"componentName":")" + kind + R"(","fullComponentName":"Engine.)" + kind +
           R"(","serializedJson":)" + values + "}";
}

class Blocks : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::RegisterPhysicsKinds();
        Engine::RegisterRenderKinds();
        Engine::ComponentKinds::Register<PoolableBlock>();
        Engine::ComponentKinds::Register<Coin>("Test.Coin");
        scene.EmplaceSystem<Engine::PhysicsWorld>(scene);
        root = fs::temp_directory_path() / ("tolvar-blocks-" + std::to_string(::getpid()));
        fs::remove_all(root);
        Write("Prefabs/block.prefab", R"({"name": "block", "active": false, "components": [
            {"kind": "Tolvar.PoolableBlock"}, {"kind": "Engine.MeshFilter"}, {"kind": "Engine.MeshRenderer"}]})");
        Write("Prefabs/coin.prefab",
              R"({"name": "coin", "active": false, "components": [{"kind": "Test.Coin"}]})");
        Write("Settings/config.serialization.json",
              R"({"enableCombine": true,
                  "serializationTypes": ["Engine.Transform", "Engine.BoxCollider", "Engine.Rigidbody",
                                         "Engine.HingeJoint", "Test.Coin"],
                  "componentMasksData": [{"mask": ")" +
                  Mask({0}) + R"(", "startElementsCount": 2},
                                         {"mask": ")" +
                  Mask({0, 1}) + R"(", "startElementsCount": 1},
                                         {"mask": ")" +
                  Mask({0, 1, 2, 3}) + R"(", "startElementsCount": 1}]})");
        Engine::Resources::SetRoot(root.string());
        MaskedPoolsManager::Initialize();
        ComponentControllersManager::Initialize();
    }
    void TearDown() override {
        Engine::Resources::Reset();
        fs::remove_all(root);
    }
    void Write(const std::string& relative, const std::string& text) const {
        fs::create_directories((root / relative).parent_path());
        std::ofstream(root / relative, std::ios::binary) << text;
    }

    // Root with a crate (box collider), a hinged flap (body + hinge to the world) and a coin.
    std::unique_ptr<SerializedBlockData> Description() const {
        const std::string json =
            R"({"size": {"x": 6, "y": 1, "z": 10, "w": 10},
          "maskElementsData": [
            {"pathToRootTransform": [1], "componentsMaskStr": ")" +
            Mask({0, 1, 2, 3}) + R"(", "componentsInfo": [
               )" +
            Component("Transform", TransformValues("flap", true, 4)) + R"(,
               )" +
            Component("Rigidbody", Quoted(R"({"mass": 3, "centerOfMass": {"x": 5, "y": 5, "z": 5}})")) + R"(,
               )" +
            Component("BoxCollider", Quoted(R"({"size": {"x": 2, "y": 0.2, "z": 2}})")) + R"(,
               )" +
            Component("HingeJoint", Quoted(R"({"connectedBody": {"path": []}, "useLimits": true,
                                                       "limits_Min": -30, "limits_Max": 30})")) +
            R"(]},
            {"pathToRootTransform": [-1], "componentsMaskStr": ")" +
            Mask({0}) + R"(", "componentsInfo": [
               )" +
            Component("Transform", TransformValues("straight", true)) + R"(]},
            {"pathToRootTransform": [0], "componentsMaskStr": ")" +
            Mask({0, 1}) + R"(", "componentsInfo": [
               )" +
            Component("Transform", TransformValues("crate", true, 2)) + R"(,
               )" +
            Component("BoxCollider", Quoted(R"({"size": {"x": 1, "y": 2, "z": 3}, "isTrigger": true})")) +
            R"(]}
          ],
          "poolableElementsData": [
            {"pathToRootTransform": [2], "typeName": "Test.Coin", "isValuesSaved": false,
             "transformData": {"localPosition": {"x": 0, "y": 1, "z": 6}, "name": "coin", "isEnabled": true}}
          ]})";
        auto data = SerializedBlockData::FromJson(json, "Data/Blocks/test.json");
        data->SetPath("Data/Blocks/test");
        data->Initialize();
        return data;
    }

    std::vector<size_t> Waiting() const {
        std::vector<size_t> out;
        for (const auto& m : SerializationConfigManager::GetComponentsMasks())
            out.push_back(MaskedPoolsManager::GetPool(m).Waiting());
        return out;
    }

    Engine::Scene scene;
    fs::path root;
};

}  // namespace

TEST_F(Blocks, BuildsTheDescribedHierarchyWithItsValues) {
    const auto data = Description();
    PoolableBlock* block = PoolableBlock::Create({0, 0, 20}, {0, 90, 0}, *data);
    Engine::SceneObject* root = block->Root();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->Name(), "straight");
    EXPECT_EQ(block->size.w, 10.0f);
    ASSERT_EQ(root->GetTransform().ChildCount(), 3);

    Engine::SceneObject& crate = root->GetTransform().GetChild(0)->Object();
    Engine::SceneObject& flap = root->GetTransform().GetChild(1)->Object();
    Engine::SceneObject& coin = root->GetTransform().GetChild(2)->Object();
    EXPECT_EQ(crate.Name(), "crate");
    EXPECT_TRUE(crate.ActiveInHierarchy());
    EXPECT_EQ(crate.GetComponent<Engine::BoxCollider>()->Size(), Engine::Vector3(1, 2, 3));
    EXPECT_TRUE(crate.GetComponent<Engine::BoxCollider>()->IsTrigger());
    EXPECT_EQ(coin.Name(), "coin");
    EXPECT_EQ(coin.GetComponent<Coin>()->creates, 1);
    // The block stands where it was asked, turned by 90 degrees: local +z of the coin points to +x.
    EXPECT_NEAR(coin.GetTransform().Position().x, 6.0f, 1e-4f);
    EXPECT_NEAR(coin.GetTransform().Position().z, 20.0f, 1e-4f);

    // An empty connected-body path hinges the flap to the world.
    EXPECT_EQ(flap.GetComponent<Engine::HingeJoint>()->ConnectedBody(), nullptr);
    EXPECT_TRUE(flap.GetComponent<Engine::HingeJoint>()->UseLimits());
    // The stored centre of mass does not last: the box decides it.
    EXPECT_NEAR(flap.GetComponent<Engine::Rigidbody>()->CenterOfMass().x, 0.0f, 1e-4f);
    EXPECT_EQ(flap.GetComponent<Engine::Rigidbody>()->Mass(), 3.0f);
}

TEST_F(Blocks, BuildAndReleaseTwiceLeavesThePoolsAsTheyWere) {
    const auto data = Description();
    const std::vector<size_t> before = Waiting();
    Pool& coins = Managers::PoolsManager::GetPool<Coin>();
    const int coinsOut = coins.count;
    for (int round = 0; round < 2; ++round) {
        PoolableBlock* block = PoolableBlock::Create({3, 0, 7}, *data);
        EXPECT_EQ(block->maskPoolControllers.size(), 3u);
        block->Destroy();
        EXPECT_EQ(Waiting(), before) << "round " << round;
        EXPECT_EQ(coins.count, coinsOut);
        // Released blocks wait at the origin, unrotated.
        EXPECT_EQ(block->GetTransform().Position(), Engine::Vector3());
        EXPECT_EQ(block->maskPoolControllers.size(), 0u);
    }
}

TEST_F(Blocks, WrongMaskDataIsRefused) {
    const auto data = Description();
    ComponentsController* c = MaskedPoolsManager::Take(Mask({0}));
    c->gameObject->SetName("before");
    Engine::Log::ClearCaptured();
    c->SetValues(*data->maskElementsData[2]);  // recorded for Transform + BoxCollider
    EXPECT_NE(Engine::Log::Captured().find("You are trying to set element data with wrong components mask!"),
              std::string::npos);
    EXPECT_EQ(c->gameObject->Name(), "before");
    MaskedPoolsManager::Put(*c);
}

TEST_F(Blocks, MaskedPoolGrowsAndCleansLeftoverChildren) {
    MaskedPool& pool = MaskedPoolsManager::GetPool(Mask({0, 1}));
    ComponentsController* first = pool.Take();
    EXPECT_EQ(pool.Waiting(), 0u);
    ComponentsController* extra = pool.Take();  // exhausted: a fresh element
    EXPECT_NE(extra, first);
    for (int i = 0; i < 3; ++i) scene.CreateObject("leftover" + std::to_string(i), &extra->transform());
    pool.Put(*first);
    pool.Put(*extra);
    EXPECT_EQ(pool.Waiting(), 2u);  // one more than it started with
    Engine::Log::ClearCaptured();
    ComponentsController* again = pool.Take();
    EXPECT_EQ(again, extra);
    EXPECT_EQ(again->transform().ChildCount(), 0);
    const std::string& log = Engine::Log::Captured();
    EXPECT_NE(log.find("has uncleared childs! Check it out."), std::string::npos);
    size_t unparented = 0;
    for (size_t at = log.find(" unparented"); at != std::string::npos; at = log.find(" unparented", at + 1))
        ++unparented;
    EXPECT_EQ(unparented, 3u);
}

TEST_F(Blocks, UnknownMaskNamesItsKinds) {
    try {
        MaskedPoolsManager::Take(Mask({0, 2}));
        FAIL();
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "No pool found for mask with components:\nTransform\nRigidbody\n");
    }
}
