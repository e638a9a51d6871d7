// The node lifecycle: create, destroy and the pool return, engine start, subscribe hooks,
// pause and resume, saved transforms, and tweens killed on disable.
#include "framework/entities/node.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/testing/alloc_counter.h"
#include "engine/tween/tweens.h"
#include "framework/events/events.h"

namespace {

using Tolvar::Entities::Node;

// Counts the lifecycle hooks of a node, so the tests can tell a call that ran a hook from one that
// only changed state. The Nodes fixture clears the shared tween state, gives the scene a tween
// system, and offers Make for counting nodes and Frames for passing time, which engine start and
// tweens both depend on. Later tests cover saved transforms, audio nodes below a destroyed node,
// and 64 nodes created and destroyed repeatedly without allocating.
struct Counting : Node {
    int created = 0, destroyed = 0, subscribed = 0, unsubscribed = 0;
    // Starts as true, so a false value can only come from OnDestroy having run on an inactive
    // object.
    bool activeAtDestroy = true;
    void OnCreate() override { ++created; }
    void OnDestroy() override {
        ++destroyed;
        activeAtDestroy = Object().ActiveSelf();
    }
    void Subscribe() override { ++subscribed; }
    void Unsubscribe() override { ++unsubscribed; }
};

struct Nodes : ::testing::Test {
    Engine::Scene scene;
    void SetUp() override {
        Engine::Tweens::Reset();
        scene.EmplaceSystem<Engine::TweenSystem>();
    }
    Counting& Make(const char* name, Engine::Transform* parent = nullptr) {
        return scene.CreateObject(name, parent).AddComponent<Counting>();
    }
    void Frames(int n, float dt = 0.1f) {
        for (int i = 0; i < n; ++i) scene.RunFrame(dt);
    }
};

TEST_F(Nodes, CreateAndDestroyCases) {
    Counting& n = Make("n");
    n.Create(true);
    // A second Create on a created node is ignored, so the hook count stays at 1.
    n.Create(true);
    EXPECT_EQ(n.created, 1);
    EXPECT_TRUE(n.isCreated);

    Counting& never = Make("never");
    // On a node that was never created, plain Destroy does nothing at all: no hook, and the object
    // stays active.
    never.Destroy();
    EXPECT_TRUE(never.Object().ActiveSelf());
    EXPECT_EQ(never.destroyed, 0);
    // Passing false skips the hook but still deactivates the object, even though the node was
    // never created.
    never.Destroy(false);
    EXPECT_FALSE(never.Object().ActiveSelf());
    EXPECT_EQ(never.destroyed, 0);

    n.Destroy();
    EXPECT_FALSE(n.isCreated);
    EXPECT_FALSE(n.Object().ActiveSelf());
    EXPECT_EQ(n.destroyed, 1);
    n.Create(false);  // no hooks without action
    EXPECT_EQ(n.created, 1);
    // Create without action still switches the object back on after Destroy had turned it off.
    EXPECT_TRUE(n.Object().ActiveSelf());
}

// SetPoolReturn takes a plain function, which cannot capture a local, so the returned indices are
// collected at namespace scope.
std::vector<int> returned;
void FakeReturn(Tolvar::Pool&, int32_t index) { returned.push_back(index); }

TEST_F(Nodes, PooledNodeReturnsOnceThenRunsOnDestroyWhenInactive) {
    Node::SetPoolReturn(&FakeReturn);
    Counting& n = Make("pooled");
    auto* pool = reinterpret_cast<Tolvar::Pool*>(&returned);  // only its identity is used here
    n.SetPool(pool);
    n.SetPoolIndex(4);
    EXPECT_TRUE(n.isPooled);
    n.Create(true);
    n.Destroy();
    n.Destroy();  // already destroyed: nothing
    // A single 4 shows two things: the index given to SetPoolIndex is the one handed back, and the
    // second Destroy did not return the node again.
    EXPECT_EQ(returned, std::vector<int>{4});
    EXPECT_EQ(n.destroyed, 1);
    EXPECT_FALSE(n.activeAtDestroy);
}

TEST_F(Nodes, EngineStartCreatesOrDeactivates) {
    Counting& plain = Make("plain");
    Counting& hidden = Make("hidden");
    hidden.disableOnStart = true;
    // One frame is enough for engine start, which creates the plain node and only deactivates the
    // one with disableOnStart.
    Frames(1);
    EXPECT_TRUE(plain.isCreated);
    EXPECT_EQ(plain.created, 1);
    EXPECT_FALSE(hidden.isCreated);
    EXPECT_FALSE(hidden.Object().ActiveSelf());
    EXPECT_EQ(hidden.created + hidden.destroyed, 0);
}

TEST_F(Nodes, SubscribeChildrenReachesEveryNodeBelowButNotSelf) {
    Counting& root = Make("root");
    Counting& a = Make("a", &root.GetTransform());
    Counting& b = Make("b", &a.GetTransform());
    // The deepest node is inactive, yet it must still be reached; pausing, by contrast, skips
    // inactive nodes.
    b.Object().SetActive(false);
    root.SubscribeChildren();
    root.UnsubscribeChildren();
    EXPECT_EQ(root.subscribed, 0);
    EXPECT_EQ(a.subscribed, 1);
    EXPECT_EQ(b.subscribed, 1);
    EXPECT_EQ(b.unsubscribed, 1);
}

TEST_F(Nodes, PauseAndResumeReachOwnTweensAndActiveNodesBelow) {
    Counting& root = Make("root");
    Counting& child = Make("child", &root.GetTransform());
    Counting& hidden = Make("hidden", &root.GetTransform());
    hidden.Object().SetActive(false);
    root.Move(1.0f, 10, 0, 0);
    root.Sequence();
    root.Resume();  // never paused: nothing
    EXPECT_FALSE(root.isPaused);
    root.Pause();
    // Pausing twice does not stack: the single Resume below is enough to release the whole tree.
    root.Pause();
    EXPECT_TRUE(root.isPaused);
    EXPECT_TRUE(child.isPaused);
    EXPECT_FALSE(hidden.isPaused);
    // 0.3 s would have moved the root some way along its 1 s path to x = 10, so a position of 0
    // proves the tween stood still.
    Frames(3);
    EXPECT_FLOAT_EQ(root.GetPositionX(), 0.0f);
    root.Resume();
    EXPECT_FALSE(child.isPaused);
    // 0.5 s is half of the move, and the check only asks for more than 1 of the 10 units.
    Frames(5);
    EXPECT_GT(root.GetPositionX(), 1.0f);
}

TEST_F(Nodes, EnablingClearsPauseAndDisablingKillsTweens) {
    Counting& n = Make("n");
    n.Scale(1.0f, 3.0f);
    Engine::Sequence s = n.Sequence();
    n.Pause();
    // Disabling kills the sequence even while it is paused and empties the tracked list, so
    // enabling the node again brings no tween back.
    n.Object().SetActive(false);
    EXPECT_FALSE(s.IsActive());
    EXPECT_TRUE(n.GetTweens().empty());
    n.Object().SetActive(true);
    EXPECT_FALSE(n.isPaused);
}

TEST_F(Nodes, SavedTransforms) {
    Counting& n = Make("n");
    n.GetTransform().SetPosition({1, 2, 3});
    n.SaveTransform();  // saveTransforms off: nothing saved
    EXPECT_FALSE(n.isTransformsSaved);
    try {
        // A try block is used because the message is compared as well as the exception type.
        n.ResetTransform();
        FAIL() << "ResetTransform without saveTransforms must fail";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "??");
    }
    n.saveTransforms = true;
    n.GetTransform().SetLocalEulerAngles({0, 90, 0});
    n.SaveTransform();
    // Position and rotation are both changed after saving, so the reset has to restore each of
    // them.
    n.GetTransform().SetPosition({7, 7, 7});
    n.GetTransform().SetLocalEulerAngles({0, 0, 45});
    n.ResetTransform();
    EXPECT_EQ(n.GetTransform().Position(), Engine::Vector3(1, 2, 3));
    EXPECT_NEAR(n.GetTransform().LocalEulerAngles().y, 90.0f, 1e-3f);
    EXPECT_NEAR(n.GetTransform().LocalEulerAngles().z, 0.0f, 1e-3f);

    // Nothing saved yet: ResetTransform saves the current placement first.
    Counting& fresh = Make("fresh");
    fresh.saveTransforms = true;
    fresh.GetTransform().SetPosition({4, 5, 6});
    fresh.ResetTransform();
    EXPECT_TRUE(fresh.isTransformsSaved);
    // With no earlier save, the reset is a save followed by a restore to the same place, and the
    // node does not move.
    EXPECT_EQ(fresh.savedPosition, Engine::Vector3(4, 5, 6));
}

// Differs from Counting only in what IsAudioNode answers, which is what makes a destroyed parent
// treat it specially.
struct AudioNode : Counting {
    bool IsAudioNode() const override { return true; }
};

TEST_F(Nodes, DestroyRemovesAudioNodesBelow) {
    Counting& car = Make("car");
    auto& sound = scene.CreateObject("sound", &car.GetTransform()).AddComponent<AudioNode>();
    car.Create(true);
    // The sound has to be created itself, since destroying a node that was never created runs no
    // hook.
    sound.Create(true);
    car.Destroy();
    EXPECT_EQ(sound.destroyed, 1);
    // Destroying the car also detaches the sound, so it no longer hangs below a deactivated
    // object.
    EXPECT_EQ(sound.GetTransform().Parent(), nullptr);
    EXPECT_EQ(car.GetTransform().ChildCount(), 0);
}

}  // namespace

namespace {

// Subscribe and Unsubscribe pass the same pair of receiver and handler, because the event finds an
// entry to remove by that pair.
struct Churner : Node {
    int ticks = 0;
    void Subscribe() override { Tolvar::Events::Update += {this, &Churner::OnUpdate}; }
    void Unsubscribe() override { Tolvar::Events::Update -= {this, &Churner::OnUpdate}; }
    void OnUpdate() { ++ticks; }
};

TEST_F(Nodes, WarmPoolChurnAllocatesNothing) {
    std::vector<Churner*> nodes;
    for (int i = 0; i < 64; ++i) {
        Engine::SceneObject& o = scene.CreateObject("n");
        // The extra child gives each node a small hierarchy, so work done on objects below is
        // measured too.
        scene.CreateObject("part", &o.GetTransform());
        nodes.push_back(&o.AddComponent<Churner>());
    }
    auto cycle = [&] {
        for (Churner* n : nodes) {
            n->Create(true);
            n->Subscribe();
        }
        // Update is called by hand while all nodes are subscribed, and they unsubscribe before the
        // frame runs, so a cycle adds exactly one tick.
        Tolvar::Events::Update.Call();
        for (Churner* n : nodes) {
            n->Unsubscribe();
            n->Destroy();
        }
        Frames(1);
    };
    // Two cycles run before counting starts, so that storage which grows on first use has already
    // grown.
    cycle();
    cycle();
    Engine::Testing::AllocScope scope;
    for (int i = 0; i < 5; ++i) cycle();
    EXPECT_EQ(scope.Allocations(), 0u);
    // 2 warm-up cycles plus 5 counted ones give 7 ticks.
    EXPECT_EQ(nodes[0]->ticks, 7);
}

}  // namespace
