/*
 * Builds blocks from JSON descriptions and checks that their objects come out of the pools and go
 * back to them, also when a build fails halfway. The fixture writes prefabs and a mask config to a
 * temporary root, then starts the pool managers on it. Descriptions are put together from small
 * text helpers, loaded and initialized, and passed to PoolableBlock::Create. The tests then
 * compare the built hierarchy, the number of waiting objects per mask and the error texts. Pool
 * counts are the shared state: a test takes a snapshot first and expects the same numbers after
 * release.
 */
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
#include "framework/helpers/data_error.h"
#include "framework/managers/pools_manager.h"
#include "framework/serialization/masked_pool.h"
#include "framework/serialization/poolable_block.h"
#include "framework/serialization/serialization_config.h"
#include "framework/serialization/serialized_block_data.h"

using namespace Tolvar;
namespace fs = std::filesystem;

namespace {

// Registered as a kind but given no prefab, so a description can name it and the build must fail
// at the pool lookup.
class Ghost : public Entities::Node, public IPoolable {};

// An entity that comes from its own pool and not from a masked one. It counts its OnCreate calls,
// so a test can tell how often it was set up.
class Coin : public Entities::Node, public IPoolable {
public:
    int GetPoolStartElementsCount() override { return 2; }
    void OnCreate() override { ++creates; }
    int creates = 0;
};

// A component that shares the engine box collider's short name (a game class could).
class ShadowCollider : public Engine::Component {
public:
    // No description sets this value. If box collider values were written into this object by
    // mistake, a changed marker could show it.
    int marker = 7;
};

// Kinds in bit order: Transform 0, BoxCollider 1, Rigidbody 2, HingeJoint 3, Coin 4, the shadow
// collider 5.
std::string Mask(std::initializer_list<int> bits) {
    // One byte is enough for the six kinds, and bits above 7 would not fit. Bits are combined with
    // OR, so order and repeats do not matter: {0, 1, 5} gives 0x23 and the code point 0x123.
    std::vector<uint8_t> bytes(1, 0);
    for (int b : bits) bytes[0] |= static_cast<uint8_t>(1u << b);
    return MaskText::FromCodePoints({0x100u + bytes[0]});
}

// Turns a JSON text into a quoted JSON string. Unlike plain escaping it also adds the outer
// quotes.
std::string Quoted(const std::string& json) {
    std::string out = "\"";
    for (char c : json) {
        // The raw strings below span several lines, and a bare newline is not allowed inside a
        // JSON string. Dropping it is harmless because it only separates tokens there.
        if (c == '\n')
            continue;
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + "\"";
}

// Returns text that is already quoted and ready for Component. The name is inserted as it is, so
// it must not contain quotes or backslashes.
std::string TransformValues(const std::string& name, bool enabled, float z = 0) {
    return Quoted(R"({"localPosition":{"x":0,"y":0,"z":)" + std::to_string(z) + R"(},"name":")" + name +
                  R"(","isEnabled":)" + (enabled ? "true" : "false") + "}");
}

// The values must already be a quoted string, from Quoted or TransformValues. The full name gets
// the "Engine." prefix, which the short-name case further down depends on.
std::string Component(const std::string& kind, const std::string& values) {
    return R"({"componentName":")" + kind + R"(","fullComponentName":"Engine.)" + kind +
           R"(","serializedJson":)" + values + "}";
}

class Blocks : public ::testing::Test {
protected:
    // Registers the kinds, writes the files, sets the resource root and only then starts the
    // managers, because the config refers to the kinds by their full names.
    void SetUp() override {
        Engine::RegisterPhysicsKinds();
        Engine::RegisterRenderKinds();
        Engine::ComponentKinds::Register<PoolableBlock>();
        Engine::ComponentKinds::Register<Coin>("Test.Coin");
        Engine::ComponentKinds::Register<ShadowCollider>("Test.BoxCollider");
        Engine::ComponentKinds::Register<Ghost>("Test.Ghost");  // no template, so no pool
        scene.EmplaceSystem<Engine::PhysicsWorld>(scene);
        root = fs::temp_directory_path() / ("tolvar-blocks-" + std::to_string(::getpid()));
        fs::remove_all(root);
        Write("Prefabs/block.prefab", R"({"name": "block", "active": false, "components": [
            {"kind": "Tolvar.PoolableBlock"}, {"kind": "Engine.MeshFilter"}, {"kind": "Engine.MeshRenderer"}]})");
        // The coin brings a child of its own, so index 0 under a coin is already occupied. One of
        // the failing builds below depends on this.
        Write("Prefabs/coin.prefab",
              R"({"name": "coin", "active": false, "components": [{"kind": "Test.Coin"}],
                                         "children": [{"name": "shine"}]})");
        // Four masks get a pool, with 2, 1, 1 and 1 elements to start with. Transform plus
        // Rigidbody is left out on purpose, since two tests need a mask that has no pool. The
        // order of serializationTypes must match the bit numbers used by Mask.
        Write("Settings/config.serialization.json",
              R"({"enableCombine": true,
                  "serializationTypes": ["Engine.Transform", "Engine.BoxCollider", "Engine.Rigidbody",
                                         "Engine.HingeJoint", "Test.Coin", "Test.BoxCollider"],
                  "componentMasksData": [{"mask": ")" +
                  Mask({0}) + R"(", "startElementsCount": 2},
                                         {"mask": ")" +
                  Mask({0, 1}) + R"(", "startElementsCount": 1},
                                         {"mask": ")" +
                  Mask({0, 1, 2, 3}) + R"(", "startElementsCount": 1},
                                         {"mask": ")" +
                  Mask({0, 1, 5}) + R"(", "startElementsCount": 1}]})");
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

    // Root with a crate (box collider), a hinged flap (body + hinge to the world) and a coin;
    // `moreMasks` and `morePooled` append elements, `hingedTo` is the hinge's connected body.
    static std::string DescriptionJson(const std::string& moreMasks = "", const std::string& morePooled = "",
                                       const std::string& hingedTo = "[]") {
        // The elements are listed out of order, the flap first, then the root, then the crate, so
        // the build has to place them by path and not by position. Text in moreMasks and
        // morePooled must begin with a comma because it follows the last element of its list.
        return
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
            Component("HingeJoint",
                      Quoted(R"({"connectedBody": {"path": )" + hingedTo + R"(}, "useLimits": true,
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
          )" +
            moreMasks + R"(],
          "poolableElementsData": [
            {"pathToRootTransform": [2], "typeName": "Test.Coin", "isValuesSaved": false,
             "transformData": {"localPosition": {"x": 0, "y": 1, "z": 6}, "name": "coin", "isEnabled": true}}
          )" +
            morePooled + "]}";
    }
    // The name with the extension is the one a DataError reports as its file. Initialize must run
    // before the data can be built.
    static std::unique_ptr<SerializedBlockData> Load(const std::string& json) {
        auto data = SerializedBlockData::FromJson(json, "Data/Blocks/test.json");
        data->SetPath("Data/Blocks/test");
        data->Initialize();
        return data;
    }
    std::unique_ptr<SerializedBlockData> Description() const { return Load(DescriptionJson()); }

    // One count per mask in the config's order, so two calls can be compared as a whole to see
    // whether objects went missing or were added.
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
    // The position and the turn are both nonzero, so a child placed without its parent's pose
    // would be noticed.
    PoolableBlock* block = PoolableBlock::Create({0, 0, 20}, {0, 90, 0}, *data);
    Engine::SceneObject* root = block->Root();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->Name(), "straight");
    EXPECT_EQ(block->size.w, 10.0f);
    ASSERT_EQ(root->GetTransform().ChildCount(), 3);

    // Child positions follow the last number of the path: [0] is the crate and [1] the flap,
    // although the flap is described first.
    Engine::SceneObject& crate = root->GetTransform().GetChild(0)->Object();
    Engine::SceneObject& flap = root->GetTransform().GetChild(1)->Object();
    Engine::SceneObject& coin = root->GetTransform().GetChild(2)->Object();
    EXPECT_EQ(crate.Name(), "crate");
    EXPECT_TRUE(crate.ActiveInHierarchy());
    EXPECT_EQ(crate.GetComponent<Engine::BoxCollider>()->Size(), Engine::Vector3(1, 2, 3));
    EXPECT_TRUE(crate.GetComponent<Engine::BoxCollider>()->IsTrigger());
    EXPECT_EQ(coin.Name(), "coin");
    // One build has run OnCreate once for this coin; a second call would show up as 2.
    EXPECT_EQ(coin.GetComponent<Coin>()->creates, 1);
    // The block stands where it was asked, turned by 90 degrees: local +z of the coin points to +x.
    EXPECT_NEAR(coin.GetTransform().Position().x, 6.0f, 1e-4f);
    // The coin's local position is (0, 1, 6). The turn moves the 6 from z to x, and the block's
    // own z of 20 remains, which gives x = 6 and z = 20.
    EXPECT_NEAR(coin.GetTransform().Position().z, 20.0f, 1e-4f);

    // An empty connected-body path hinges the flap to the world.
    EXPECT_EQ(flap.GetComponent<Engine::HingeJoint>()->ConnectedBody(), nullptr);
    EXPECT_TRUE(flap.GetComponent<Engine::HingeJoint>()->UseLimits());
    // The stored centre of mass does not last: the box decides it.
    EXPECT_NEAR(flap.GetComponent<Engine::Rigidbody>()->CenterOfMass().x, 0.0f, 1e-4f);
    // The mass from the same description is kept, unlike the centre of mass of 5 stored next to
    // it.
    EXPECT_EQ(flap.GetComponent<Engine::Rigidbody>()->Mass(), 3.0f);
}

// The second round builds from what the first one returned, so an object lost or left dirty by
// Destroy would show up there.
TEST_F(Blocks, BuildAndReleaseTwiceLeavesThePoolsAsTheyWere) {
    const auto data = Description();
    const std::vector<size_t> before = Waiting();
    Pool& coins = Managers::PoolsManager::GetPool<Coin>();
    const int coinsOut = coins.count;
    for (int round = 0; round < 2; ++round) {
        PoolableBlock* block = PoolableBlock::Create({3, 0, 7}, *data);
        // Root, crate and flap come from masked pools. The coin is not counted here because it
        // comes from its own pool.
        EXPECT_EQ(block->maskPoolControllers.size(), 3u);
        // Destroy hands the block back to its pool instead of freeing it, so the pointer can still
        // be read below.
        block->Destroy();
        EXPECT_EQ(Waiting(), before) << "round " << round;
        EXPECT_EQ(coins.count, coinsOut);
        // Released blocks wait at the origin, unrotated.
        EXPECT_EQ(block->GetTransform().Position(), Engine::Vector3());
        EXPECT_EQ(block->maskPoolControllers.size(), 0u);
    }
}

// Sized from the descriptions at load: copies of the block taken together find their objects
// waiting (no pool makes one), and the root's object has room for its three children.
TEST_F(Blocks, PresizedPoolsHoldWhatTheBlocksNeed) {
    const auto data = Description();
    // Asks for room for three copies of the description, before the counts are recorded.
    MaskedPoolsManager::Presize({data.get()}, 3);
    std::vector<int> made;
    for (const auto& m : SerializationConfigManager::GetComponentsMasks())
        made.push_back(MaskedPoolsManager::GetPool(m).Created());
    // Each copy takes one bare Transform object for its root, so three copies need three, while
    // the config starts with only two.
    EXPECT_GE(MaskedPoolsManager::GetPool(Mask({0})).Created(), 3);
    std::vector<PoolableBlock*> blocks;
    for (int i = 0; i < 3; ++i) blocks.push_back(PoolableBlock::Create({0, 0, 10.0f * i}, *data));
    std::vector<int> after;
    for (const auto& m : SerializationConfigManager::GetComponentsMasks())
        after.push_back(MaskedPoolsManager::GetPool(m).Created());
    // The number of objects made has not changed, so the three builds found what they needed
    // waiting and no pool had to grow.
    EXPECT_EQ(after, made);
    for (PoolableBlock* b : blocks) EXPECT_GE(b->Root()->GetTransform().Children().capacity(), 3u);
    for (PoolableBlock* b : blocks) b->Destroy();
}

TEST_F(Blocks, WrongMaskDataIsRefused) {
    const auto data = Description();
    ComponentsController* c = MaskedPoolsManager::Take(Mask({0}));
    // A recognizable name shows whether the refused values were partly written: the crate's
    // description would have renamed the object.
    c->gameObject->SetName("before");
    // Clearing the captured log means that the message found below must come from the SetValues
    // call.
    Engine::Log::ClearCaptured();
    // Index 2 is the crate as listed in the description. A mismatch is logged and skipped, not
    // thrown, so the test goes on and can return the object.
    c->SetValues(*data->maskElementsData[2]);  // recorded for Transform + BoxCollider
    EXPECT_NE(Engine::Log::Captured().find("You are trying to set element data with wrong components mask!"),
              std::string::npos);
    EXPECT_EQ(c->gameObject->Name(), "before");
    MaskedPoolsManager::Put(*c);
}

TEST_F(Blocks, MaskedPoolGrowsAndCleansLeftoverChildren) {
    // This mask starts with a single element, so the first Take empties the pool and the second
    // must create one.
    MaskedPool& pool = MaskedPoolsManager::GetPool(Mask({0, 1}));
    ComponentsController* first = pool.Take();
    EXPECT_EQ(pool.Waiting(), 0u);
    ComponentsController* extra = pool.Take();  // exhausted: a fresh element
    EXPECT_NE(extra, first);
    for (int i = 0; i < 3; ++i) scene.CreateObject("leftover" + std::to_string(i), &extra->transform());
    // The order matters: extra goes in last and is the one the next Take returns, as expected
    // below.
    pool.Put(*first);
    pool.Put(*extra);
    EXPECT_EQ(pool.Waiting(), 2u);  // one more than it started with
    // The cleaning is done by Take and not by Put, so the log is cleared between the two to catch
    // only what Take writes.
    Engine::Log::ClearCaptured();
    ComponentsController* again = pool.Take();
    EXPECT_EQ(again, extra);
    EXPECT_EQ(again->transform().ChildCount(), 0);
    const std::string& log = Engine::Log::Captured();
    EXPECT_NE(log.find("has uncleared childs! Check it out."), std::string::npos);
    size_t unparented = 0;
    // Counts the occurrences of the word in the log. Starting one character after each match makes
    // the search advance, and there must be one line for each of the three leftover children.
    for (size_t at = log.find(" unparented"); at != std::string::npos; at = log.find(" unparented", at + 1))
        ++unparented;
    EXPECT_EQ(unparented, 3u);
}

TEST_F(Blocks, UnknownMaskNamesItsKinds) {
    try {
        // Bits 0 and 2 have no pool in the config. The error lists the short names of the kinds in
        // bit order, one per line, and the whole text is compared, including the last newline.
        MaskedPoolsManager::Take(Mask({0, 2}));
        FAIL();
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "No pool found for mask with components:\nTransform\nRigidbody\n");
    }
}

TEST_F(Blocks, AFailedBuildReturnsEverythingItTookAndNamesTheFile) {
    // Each case has a description that must fail and the pieces of text that its error must
    // contain.
    struct Case {
        const char* title;
        std::unique_ptr<SerializedBlockData> data;
        std::vector<std::string> needles;
    };
    // The object with this mask holds both an engine box collider and the game class with the same
    // short name. The values are meant for the engine's, and confusing the two must be an error.
    const std::string shadow = R"(,{"pathToRootTransform": [3], "componentsMaskStr": ")" + Mask({0, 1, 5}) +
                               R"(", "componentsInfo": [)" +
                               Component("BoxCollider", Quoted(R"({"size": {"x": 9, "y": 9, "z": 9}})")) +
                               "]}";
    std::vector<Case> cases;
    cases.push_back({"an entity class without a pool",
                     Load(DescriptionJson("", R"(,{"pathToRootTransform": [3], "typeName": "Test.Ghost"})")),
                     {"element [3]: Pool of type <b>Test.Ghost</b> is not found."}});
    cases.push_back({"a mask without a pool",
                     Load(DescriptionJson(R"(,{"pathToRootTransform": [3], "componentsMaskStr": ")" +
                                          Mask({0, 2}) + R"(", "componentsInfo": []})")),
                     {"element [3]: No pool found for mask with components:\nTransform\nRigidbody\n"}});
    // The root has three children, so index 9 does not exist. The error names the flap at [1],
    // which holds the reference, and the joint kind.
    cases.push_back({"a reference that leaves the hierarchy",
                     Load(DescriptionJson("", "", "[9]")),
                     {"element [1]: Index path [9] leaves the hierarchy", "HingeJoint"}});
    // The coin's own child already sits at index 0, so the new object would land at index 1, which
    // does not match the path [2, 0].
    cases.push_back({"a place the coin's own child holds",
                     Load(DescriptionJson(R"(,{"pathToRootTransform": [2, 0], "componentsMaskStr": ")" +
                                          Mask({0}) + R"(", "componentsInfo": []})")),
                     {"element [2, 0]: Index path [2, 0] leaves the hierarchy", "lands at index 1"}});
    cases.push_back(
        {"values for a kind that shares its short name",
         Load(DescriptionJson(shadow)),
         {"element [3]: Component BoxCollider", "is a Test.BoxCollider", "for Engine.BoxCollider"}});
    // Made by hand instead of through Load, so the file name has to be set here for the error to
    // report it.
    auto empty = std::make_unique<SerializedBlockData>();
    empty->file = "Data/Blocks/test.json";
    cases.push_back({"no elements", std::move(empty), {"maskElementsData", "no root element"}});

    Pool& blocks = Managers::PoolsManager::GetPool<PoolableBlock>();
    Pool& coins = Managers::PoolsManager::GetPool<Coin>();
    // One snapshot serves the whole loop. A case that kept an object would therefore also upset
    // the checks of the cases after it.
    const std::vector<size_t> waiting = Waiting();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        try {
            PoolableBlock::Create(*c.data);
            // Records the failure without leaving the test, so the remaining cases still run.
            ADD_FAILURE() << "built";
        } catch (const DataError& e) {
            const std::string what = e.what();
            EXPECT_EQ(e.File(), "Data/Blocks/test.json");
            for (const std::string& n : c.needles) EXPECT_NE(what.find(n), std::string::npos) << what;
        }
        // Whatever was taken before the error must be back: the masked objects, the coins and the
        // block itself.
        EXPECT_EQ(Waiting(), waiting);
        EXPECT_EQ(coins.count, 0);
        EXPECT_TRUE(coins.GetActiveElements().empty());
        EXPECT_EQ(blocks.count, 0);
        EXPECT_EQ(blocks.index, -1);
        EXPECT_TRUE(blocks.GetActiveElements().empty());
    }
    // The shadow collider was never written as a box collider.
    std::vector<ShadowCollider*> shadows;
    scene.FindComponents(shadows, true);
    // Without at least one object the loop below would pass without checking anything.
    ASSERT_FALSE(shadows.empty());
    for (const ShadowCollider* c : shadows) EXPECT_EQ(c->marker, 7);
    // The pools are whole: a good build takes its parts and gives them back.
    const auto good = Description();
    // Built after the failures, this shows that the returned objects are still usable, which
    // counts alone could not prove.
    PoolableBlock* block = PoolableBlock::Create(*good);
    EXPECT_EQ(block->Root()->GetTransform().ChildCount(), 3);
    block->Destroy();
    EXPECT_EQ(Waiting(), waiting);
}
