/*
 * Checks how pools hand out, take back and reuse copies of prefab templates, and how prefabs are
 * looked up, instantiated and rejected when malformed. The fixture registers the node kinds,
 * writes small templates to a temporary folder and points the resources at it; the first pool
 * lookup then builds the pools from those templates. Handed-out copies fill the low slots up to
 * pool.index and free ones lie above it, so taking a copy back is a slot swap. Counters on the
 * nodes show which callbacks ran on which copy.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/scene.h"
#include "engine/resources/resources.h"
#include "engine/testing/alloc_counter.h"
#include "framework/events/events.h"
#include "framework/managers/pools_manager.h"
#include "framework/managers/prefabs_manager.h"
#include "framework/serialization/serializers_manager.h"
#include "framework/serialization/transform_helper.h"

using namespace Tolvar;
using namespace Tolvar::Managers;
namespace fs = std::filesystem;

namespace {

// The counters belong to one copy and are not cleared when it goes back to the pool, so a copy
// handed out twice shows subscribes 2.
class Bolt : public Entities::Node, public IPoolable {
public:
    // The pool is built with this many copies ready. With 2, the third copy in use at once makes
    // the pool grow to 3.
    int GetPoolStartElementsCount() override { return 2; }
    void Subscribe() override { ++subscribes; }
    void Unsubscribe() override { ++unsubscribes; }
    void OnCreate() override { ++creates; }
    int subscribes = 0, unsubscribes = 0, creates = 0;
    float power = 0;
    Engine::SceneObject* target = nullptr;
};
// Derived from Bolt to tell exact lookups from wide ones: GetPool<Bolt>() leaves this class out,
// GetPools<Bolt>() includes its pool.
class BigBolt : public Bolt {
public:
    int GetPoolStartElementsCount() override { return 1; }
};
// Keeps the default start count, which gives a pool of capacity 0; its first copy is made by the
// first hand-out.
class Crate : public Entities::Node, public IPoolable {};
// Not an IPoolable, so its template gets no pool and asking for one throws.
class Lamp : public Entities::Node {
public:
    void Subscribe() override { ++subscribes; }
    int subscribes = 0;
};

// Stored values of a Bolt: a number and a reference inside the template by index path.
class BoltSerializer : public SerializerOf<BoltSerializer> {
public:
    float power = 0;
    // Child indices from the root down: [0, 0] in bolt.prefab goes to the first child, shaft, and
    // then to its first child, tip.
    Path target;
    static constexpr auto Fields() {
        return std::tuple{MakeField("power", &BoltSerializer::power), MakeField("target", &BoltSerializer::target)};
    }
    void Deserialize(Engine::Component& component) override {
        // The cast is unchecked, so this serializer may only be paired with Bolt or a class
        // derived from it.
        auto& bolt = static_cast<Bolt&>(component);
        bolt.power = power;
        // Looked up from the root of the copy being filled, so each copy refers to its own tip and
        // not to one shared by all.
        bolt.target = TransformHelper::GetChildObject(*root, target.path);
    }
};

class Pools : public ::testing::Test {
protected:
    void SetUp() override {
        // Kinds are registered under a full name, but a template may use the short one:
        // bolt.prefab says "Bolt", while crate.prefab spells out "Test.Crate".
        Engine::ComponentKinds::Register<Bolt>("Test.Bolt");
        Engine::ComponentKinds::Register<BigBolt>("Test.BigBolt");
        Engine::ComponentKinds::Register<Crate>("Test.Crate");
        Engine::ComponentKinds::Register<Lamp>("Test.Lamp");
        SerializersManager::Register<BoltSerializer>("BoltSerializer");
        // The process id keeps test processes running side by side out of each other's folder.
        // Tests in one process reuse the same path, so it is emptied first.
        root = fs::temp_directory_path() / ("tolvar-pools-" + std::to_string(::getpid()));
        fs::remove_all(root);
        Write("Prefabs/Bolts/bolt.prefab", R"({"name": "bolt", "active": false,
            "components": [{"kind": "Bolt", "values": {"power": 2.5, "target": {"path": [0, 0]}}}],
            "children": [{"name": "shaft", "children": [{"name": "tip"}]}]})");
        Write("Prefabs/Bolts/big.prefab", R"({"name": "big", "active": false, "components": [{"kind": "BigBolt"}]})");
        Write("Prefabs/crate.prefab", R"({"name": "crate", "active": false, "components": [{"kind": "Test.Crate"}]})");
        Write("Prefabs/Misc/lamp.prefab", R"({"name": "lamp", "position": {"y": 2}, "components": [{"kind": "Lamp"}]})");
        // Comes after the writes so that the templates are already on disk when the resources are
        // pointed at the folder. A file added later needs Rescan() or another SetRoot().
        Engine::Resources::SetRoot(root.string());
    }
    void TearDown() override {
        Engine::Resources::Reset();
        fs::remove_all(root);
    }
    void Write(const std::string& relative, const std::string& text) const {
        fs::create_directories((root / relative).parent_path());
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement and can be read straight away.
        std::ofstream(root / relative, std::ios::binary) << text;
    }

    // As a member it exists before SetUp() and is destroyed only after TearDown(), so it outlives
    // every node a test makes.
    Engine::Scene scene;
    fs::path root;
};

// Returns the slot of each node in the order given, so one comparison shows how a swap moved them.
// The nodes must belong to this pool, because the slot is used as an index without a bounds check.
std::vector<int> Slots(const Pool& pool, const std::vector<Entities::Node*>& nodes) {
    std::vector<int> out;
    for (auto* n : nodes) {
        EXPECT_EQ(pool.GetElements()[static_cast<size_t>(n->GetPoolIndex())], n);  // poolIndex is the slot
        out.push_back(n->GetPoolIndex());
    }
    return out;
}

}  // namespace

TEST_F(Pools, StartCopiesAndGrowthByOne) {
    // Static because the handler below is converted to a plain function pointer and so cannot
    // capture a local.
    static int instantiated = 0;
    instantiated = 0;
    // Subscribed before the first GetPool(), since that call already makes the start copies of
    // every pool: 2 + 1 + 0 = 3.
    Events::IPoolableInstantiated.Subscribe(+[](Entities::Node*) { ++instantiated; });
    Pool& pool = PoolsManager::GetPool<Bolt>();
    EXPECT_EQ(pool.capacity, 2);
    EXPECT_EQ(pool.index, -1);
    EXPECT_EQ(instantiated, 3);  // two bolts and one big bolt
    EXPECT_EQ(PoolsManager::GetPool<BigBolt>().capacity, 1);
    EXPECT_EQ(PoolsManager::GetPool<Crate>().capacity, 0);

    Bolt* a = PoolsManager::CreateElement<Bolt>();
    Bolt* b = PoolsManager::CreateElement<Bolt>();
    EXPECT_EQ(pool.capacity, 2);
    // Both start copies are in use, so this call adds exactly one slot, number 2, instead of
    // growing by a larger step.
    Bolt* c = PoolsManager::CreateElement<Bolt>();
    EXPECT_EQ(pool.capacity, 3);
    EXPECT_EQ(c->GetPoolIndex(), 2);
    EXPECT_EQ(pool.count, 3);
    EXPECT_EQ(pool.GetActiveElements(), (std::vector<Entities::Node*>{a, b, c}));
    for (Bolt* bolt : {a, b, c}) {
        EXPECT_TRUE(bolt->isCreated);
        EXPECT_TRUE(bolt->Object().ActiveSelf());
        EXPECT_EQ(bolt->subscribes, 1);
        EXPECT_EQ(bolt->creates, 1);
        EXPECT_EQ(bolt->Object().Name(), "bolt(Clone)");  // pool copies keep the clone name
        // Stored values and the in-template reference resolve on each fresh copy.
        EXPECT_FLOAT_EQ(bolt->power, 2.5f);
        ASSERT_NE(bolt->target, nullptr);
        EXPECT_EQ(bolt->target->Name(), "tip");
        // The root above the target must be this very copy; a reference left pointing into the
        // template or another copy would fail here.
        EXPECT_EQ(&bolt->target->GetTransform().Root(), &bolt->GetTransform());
    }
    Crate* crate = PoolsManager::CreateElement<Crate>();
    EXPECT_EQ(crate->GetPoolIndex(), 0);
    EXPECT_EQ(PoolsManager::GetPool<Crate>().capacity, 1);
}

TEST_F(Pools, TakingBackSwapsSlotsAndReusesMostRecentlyReturned) {
    Pool& pool = PoolsManager::GetPool<Bolt>();
    std::vector<Entities::Node*> out{pool.Create(), pool.Create(), pool.Create()};
    Entities::Node *p = out[0], *q = out[1], *r = out[2];
    EXPECT_EQ(Slots(pool, out), (std::vector<int>{0, 1, 2}));

    // The returned copy trades places with the last active one: P in slot 0 swaps with R in slot
    // 2, then index drops from 2 to 1. Q stays where it is.
    p->Destroy();
    EXPECT_EQ(Slots(pool, out), (std::vector<int>{2, 1, 0}));  // R moved to slot 0, P to slot 2
    EXPECT_FALSE(p->Object().ActiveSelf());
    EXPECT_EQ(static_cast<Bolt*>(p)->unsubscribes, 1);
    EXPECT_EQ(pool.count, 2);
    EXPECT_EQ(pool.index, 1);
    // The list does not follow the slots: R now sits in slot 0 and Q in slot 1, yet Q comes first.
    EXPECT_EQ(pool.GetActiveElements(), (std::vector<Entities::Node*>{q, r}));

    // The next hand-out takes slot index + 1 = 2, which is where P was just put.
    EXPECT_EQ(pool.Create(), p);
    EXPECT_EQ(static_cast<Bolt*>(p)->subscribes, 2);

    q->Destroy();  // slot 1 <-> slot 2 (P)
    EXPECT_EQ(Slots(pool, out), (std::vector<int>{1, 2, 0}));
    EXPECT_EQ(pool.Create(), q);
}

TEST_F(Pools, ACopyThatIsAlreadyFreeIsNotTakenBackAgain) {
    Pool& pool = PoolsManager::GetPool<Bolt>();
    Entities::Node* a = pool.Create();
    Entities::Node* b = pool.Create();
    a->Destroy();
    // A second take-back must change nothing. Another swap and decrement would drop B from the
    // active range while it is still in use.
    a->Destroy(false);  // what a start-up reset does to a copy that went back already
    EXPECT_EQ(pool.count, 1);
    EXPECT_EQ(pool.index, 0);
    EXPECT_EQ(static_cast<Bolt*>(a)->unsubscribes, 1);
    EXPECT_EQ(pool.GetActiveElements(), std::vector<Entities::Node*>{b});
    Entities::Node* c = pool.Create();
    Entities::Node* d = pool.Create();
    // A waits in slot 1 and comes out first; both start copies are then in use, so D is a new one
    // in slot 2.
    EXPECT_EQ(c, a);
    EXPECT_NE(d, a);
    EXPECT_NE(d, b);
    EXPECT_EQ(pool.count, 3);
    EXPECT_EQ(Slots(pool, {b, c, d}), (std::vector<int>{0, 1, 2}));
}

TEST_F(Pools, AFailedPreCreateLeavesTheCopyFree) {
    Pool& pool = PoolsManager::GetPool<Bolt>();
    Entities::Node* kept = pool.Create();
    Entities::Node* tried = nullptr;
    // The callback runs before the copy counts as created. It activates the copy and then throws,
    // so the pool has to undo the activation as well as the hand-out.
    EXPECT_THROW(pool.Create([&](Entities::Node* n) {
        tried = n;
        n->Object().SetActive(true);
        throw std::runtime_error("bad data");
    }),
                 std::runtime_error);
    EXPECT_EQ(pool.count, 1);
    EXPECT_EQ(pool.index, 0);
    EXPECT_EQ(pool.GetActiveElements(), std::vector<Entities::Node*>{kept});
    ASSERT_NE(tried, nullptr);
    EXPECT_FALSE(tried->Object().ActiveSelf());
    EXPECT_FALSE(tried->isCreated);
    // The failed copy kept its slot 1, so it is handed out next and the pool need not grow beyond
    // 2.
    EXPECT_EQ(pool.Create(), tried);
    EXPECT_EQ(pool.capacity, 2);
}

TEST_F(Pools, ClearTakesEveryCopyBack) {
    Pool& pool = PoolsManager::GetPool<Bolt>();
    std::vector<Entities::Node*> out{pool.Create(), pool.Create(), pool.Create()};
    pool.Clear();
    EXPECT_EQ(pool.count, 0);
    EXPECT_EQ(pool.index, -1);
    EXPECT_TRUE(pool.GetActiveElements().empty());
    for (auto* n : out) {
        EXPECT_FALSE(n->Object().ActiveSelf());
        EXPECT_FALSE(n->isCreated);
        EXPECT_EQ(static_cast<Bolt*>(n)->unsubscribes, 1);
    }
    EXPECT_EQ(pool.capacity, 3);

    // A silent hand-out takes a slot and counts as active, but runs neither the creation step nor
    // Subscribe().
    Entities::Node* silent = pool.CreateSilently();
    EXPECT_FALSE(silent->isCreated);
    EXPECT_EQ(static_cast<Bolt*>(silent)->subscribes, 1);  // from before: not subscribed again
    EXPECT_EQ(pool.GetActiveElements().size(), 1u);
}

TEST_F(Pools, LookupsByClass) {
    PoolsManager::Initialize();
    ASSERT_EQ(PoolsManager::pools().size(), 3u);
    // Resource order: Prefabs/Bolts/big, Prefabs/Bolts/bolt, Prefabs/crate.
    const auto& bolts = PoolsManager::GetPools<Bolt>();
    ASSERT_EQ(bolts.size(), 2u);
    EXPECT_EQ(bolts[0], &PoolsManager::GetPool<BigBolt>());
    EXPECT_EQ(bolts[1], &PoolsManager::GetPool<Bolt>());
    EXPECT_EQ(&PoolsManager::GetPools<Bolt>(), &bolts);  // cached
    EXPECT_EQ(PoolsManager::GetPools<Entities::Node>().size(), 3u);
    EXPECT_EQ(PoolsManager::GetPoolable().size(), 3u);

    try {
        // Looked up by type at run time, so the message has to be built from the registered kind
        // name. A try block is used because the text is checked, not just the exception type.
        PoolsManager::GetPool(typeid(Lamp));
        ADD_FAILURE();
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(
            e.what(),
            "Pool of type <b>Test.Lamp</b> is not found. (no template of this class under Prefabs/)");
    }
    EXPECT_THROW(PoolsManager::GetPool<Lamp>(), std::out_of_range);

    EXPECT_EQ(PoolsManager::GetPoolRandomActiveElement<Bolt>(), nullptr);
    Bolt* big = PoolsManager::CreateElement<BigBolt>();
    Bolt* small = PoolsManager::CreateElement<Bolt>([](Entities::Node* n) { static_cast<Bolt*>(n)->power = 9; });
    // The template stores 2.5, so a 9 here shows that stored values are not applied again after
    // the callback.
    EXPECT_FLOAT_EQ(small->power, 9);
    EXPECT_EQ(PoolsManager::GetPoolsActiveElements<Bolt>(), (std::vector<Bolt*>{big, small}));
    EXPECT_EQ(PoolsManager::GetPoolActiveElements<Bolt>(), std::vector<Bolt*>{small});
    // Counts free copies too: one BigBolt and two Bolts, although only two are active.
    EXPECT_EQ(PoolsManager::GetPoolsElements<Bolt>().size(), 3u);
    PoolsManager::ClearPools<Bolt>();
    EXPECT_TRUE(PoolsManager::GetPoolsActiveElements<Bolt>().empty());
    EXPECT_NE(PoolsManager::CreateRandomElement<Bolt>(), nullptr);
}

TEST_F(Pools, TwoTemplatesOfOneClassFail) {
    Write("Prefabs/crate2.prefab", R"({"name": "crate2", "components": [{"kind": "Crate"}]})");
    // The file was written after SetUp() had set the root, so the folder must be scanned again for
    // the second Crate template to be seen.
    Engine::Resources::Rescan();
    EXPECT_THROW(PoolsManager::Initialize(), std::invalid_argument);
}

TEST_F(Pools, PrefabsInstantiateOnceWithTheTemplateName) {
    Lamp* lamp = PrefabsManager::Instantiate<Lamp>();
    EXPECT_EQ(lamp->Object().Name(), "lamp");
    EXPECT_EQ(lamp->subscribes, 1);
    EXPECT_FLOAT_EQ(lamp->GetTransform().LocalPosition().y, 2.0f);
    EXPECT_TRUE(lamp->Object().ActiveInHierarchy());
    EXPECT_EQ(PrefabsManager::instances(), std::vector<Entities::Node*>{lamp});
    Lamp* second = PrefabsManager::Instantiate<Lamp>("Misc/lamp");
    EXPECT_NE(second, lamp);
    EXPECT_EQ(PrefabsManager::instances().size(), 2u);
    // Only two templates carry a Bolt, so four results mean a template found through two folders
    // is listed twice.
    EXPECT_EQ(PrefabsManager::GetPrefabs<Bolt>(std::vector<std::string>{"Bolts", ""}).size(), 4u);
    EXPECT_THROW(PrefabsManager::Instantiate<Lamp>("Misc/none"), std::out_of_range);
    // Prototypes never wake and never show up in scene searches.
    EXPECT_EQ(scene.Find("bolt"), nullptr);
}

TEST_F(Pools, BadTemplateFailsNamingFileAndMember) {
    struct Case {
        const char* text;
        const char* mustName;
    };
    const Case cases[] = {
        {R"({"name": "x", "colour": 1})", "colour"},
        {R"({"components": [{"kind": "Nope"}]})", "components[0].kind"},
        {R"({"components": [{"kind": "Crate", "values": {"a": 1}}]})", "components[0].values"},
        {R"({"children": [{"position": {"x": "far"}}]})", "children[0].position.x"},
        {R"({"layer": "NoSuchLayer"})", "layer"},
        {R"({"name": )", "malformed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Write("Prefabs/Broken/broken.prefab", c.text);
        // The same file is rewritten for each case, so the root is set again to make the resources
        // read the new text.
        Engine::Resources::SetRoot(root.string());
        try {
            PrefabsManager::TemplateRoot("Broken/broken");
            ADD_FAILURE();
        } catch (const Engine::ResourceError& e) {
            EXPECT_NE(std::string(e.what()).find("broken.prefab"), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.mustName), std::string::npos) << e.what();
        }
    }
}

TEST_F(Pools, WarmHandOutAndTakeBackAllocateNothing) {
    Pool& pool = PoolsManager::GetPool<Bolt>();
    std::vector<Entities::Node*> out;
    // Reserved up front, and clear() keeps the capacity, so the vector itself adds nothing to the
    // allocation count.
    out.reserve(50);
    // A round is one frame: hand out 50, take them back, let the frame run (it drains the
    // scene's start queue, as play does).
    const auto round = [&] {
        for (int i = 0; i < 50; ++i) out.push_back(pool.Create());
        // Returned last to first, so each copy is already the last active one and no other copy
        // changes its slot.
        for (auto it = out.rbegin(); it != out.rend(); ++it) (*it)->Destroy();
        out.clear();
        scene.RunFrame(0.016f);
    };
    // Warm-up: the first round grows the pool from 2 to 50 copies, and that growth must lie
    // outside the measured scope.
    round();
    round();
    const Engine::Testing::AllocScope scope;
    for (int i = 0; i < 5; ++i) round();
    EXPECT_EQ(scope.Allocations(), 0u);
    EXPECT_EQ(pool.capacity, 50);
}
