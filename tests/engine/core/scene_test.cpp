/*
 * Checks how a Scene drives its objects from creation to destruction: hook order, activation,
 * fixed stepping, lookup, parenting, kind names and allocations per frame. Probe writes its hook
 * calls into one shared journal, so a test can compare the exact sequence. Entries outlive the
 * scene that caused them, so a test that uses Probe clears the journal first. Some calls act at
 * once and others wait for RunFrame, and reading the journal between calls tells the two apart.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "engine/testing/alloc_counter.h"

using namespace Engine;

namespace {
std::vector<std::string> journal;

class Probe : public Component {
public:
    std::string tag = "p";
    void Awake() override { journal.push_back(tag + ".Awake"); }
    void OnEnable() override { journal.push_back(tag + ".OnEnable"); }
    void Start() override { journal.push_back(tag + ".Start"); }
    void Update() override { journal.push_back(tag + ".Update"); }
    void LateUpdate() override { journal.push_back(tag + ".LateUpdate"); }
    void FixedUpdate() override { journal.push_back(tag + ".FixedUpdate"); }
    void OnDisable() override { journal.push_back(tag + ".OnDisable"); }
    void OnDestroy() override { journal.push_back(tag + ".OnDestroy"); }
};

class Passive : public Component {};

// Its Update allocates nothing, unlike Probe's string building, so it can also serve the
// allocation test.
class Counter : public Component {
public:
    int updates = 0;
    void Update() override { ++updates; }
};

using Journal = std::vector<std::string>;
}  // namespace

TEST(Scene, LifecycleHooksRunInOrder) {
    journal.clear();
    Scene scene;
    SceneObject& o = scene.CreateObject("a");
    o.AddComponent<Probe>();
    EXPECT_EQ(journal, (Journal{"p.Awake", "p.OnEnable"}));
    journal.clear();
    scene.RunFrame(0.02f);
    EXPECT_EQ(journal, (Journal{"p.Start", "p.FixedUpdate", "p.Update", "p.LateUpdate"}));
    journal.clear();
    // The frame between the two SetActive calls adds no entry, so an inactive object gets no
    // updates. Destroy adds none either: it only marks the object.
    o.SetActive(false);
    scene.RunFrame(0.02f);
    o.SetActive(true);
    scene.Destroy(o);
    EXPECT_EQ(journal, (Journal{"p.OnDisable", "p.OnEnable"}));
    journal.clear();
    // A zero-length frame adds no fixed step. The marked object still gets its Update and
    // LateUpdate, and is torn down after them.
    scene.RunFrame(0.0f);
    EXPECT_EQ(journal, (Journal{"p.Update", "p.LateUpdate", "p.OnDisable", "p.OnDestroy"}));
    EXPECT_EQ(scene.ObjectCount(), 0u);
}

TEST(Scene, InactiveObjectWakesOnFirstActivation) {
    journal.clear();
    Scene scene;
    SceneObject& parent = scene.CreateObject("parent");
    parent.SetActive(false);
    // The child's own flag is on, but its inactive parent holds back Awake until the parent is
    // activated.
    SceneObject& child = scene.CreateObject("child", &parent.GetTransform());
    auto& probe = child.AddComponent<Probe>();
    probe.SetEnabled(false);
    EXPECT_TRUE(journal.empty());
    parent.SetActive(true);
    EXPECT_EQ(journal, (Journal{"p.Awake"}));  // disabled: awake only
    probe.SetEnabled(true);
    EXPECT_EQ(journal, (Journal{"p.Awake", "p.OnEnable"}));
    EXPECT_TRUE(child.ActiveInHierarchy());
    EXPECT_FALSE(child.GetTransform().Parent()->Object().ActiveSelf() == false);
}

TEST(Scene, FixedStepsFollowTheAccumulator) {
    Scene scene;
    struct Fixed : Component {
        int n = 0;
        void FixedUpdate() override { ++n; }
    };
    auto& f = scene.CreateObject().AddComponent<Fixed>();
    scene.RunFrame(0.05f);  // 2 steps, 0.01 left
    EXPECT_EQ(f.n, 2);
    scene.RunFrame(0.01f);  // 0.02 accumulated: one more
    EXPECT_EQ(f.n, 3);
    // Scale 0 stops the fixed steps, while unscaled time keeps adding up: 0.05 + 0.01 + 0.1 =
    // 0.16.
    Time::SetTimeScale(0.0f);
    scene.RunFrame(0.1f);
    EXPECT_EQ(f.n, 3);
    EXPECT_NEAR(Time::UnscaledTime(), 0.16, 1e-6);
}

TEST(Scene, ComponentsFoundBySelfChildrenAndParents) {
    Scene scene;
    SceneObject& root = scene.CreateObject("root");
    SceneObject& mid = scene.CreateObject("mid", &root.GetTransform());
    SceneObject& leaf = scene.CreateObject("leaf", &mid.GetTransform());
    auto& c = leaf.AddComponent<Counter>();
    auto& p = root.AddComponent<Passive>();
    EXPECT_EQ(root.GetComponentInChildren<Counter>(), &c);
    EXPECT_EQ(leaf.GetComponentInParent<Passive>(), &p);
    // This makes leaf inactive through its parent. The default search then skips it, passing true
    // includes it, and Find still reaches it by path or bare name.
    mid.SetActive(false);
    EXPECT_EQ(root.GetComponentInChildren<Counter>(), nullptr);
    EXPECT_EQ(root.GetComponentInChildren<Counter>(true), &c);
    EXPECT_EQ(scene.Find("root/mid/leaf"), &leaf);
    EXPECT_EQ(scene.Find("leaf"), &leaf);
}

TEST(Transform, ReparentingKeepsOrDropsTheWorldPose) {
    Scene scene;
    SceneObject& a = scene.CreateObject("a");
    a.GetTransform().SetLocalPosition({10, 0, 0});
    a.GetTransform().SetLocalRotation(Quaternion::Euler(0, 90, 0));
    SceneObject& b = scene.CreateObject("b");
    b.GetTransform().SetLocalPosition({0, 0, 5});

    b.GetTransform().SetParent(&a.GetTransform(), true);
    const Vector3 kept = b.GetTransform().Position();
    EXPECT_NEAR(kept.z, 5.0f, 1e-4f);
    EXPECT_NEAR(kept.x, 0.0f, 1e-4f);

    // The first reparenting turned b's local position into (-5, 0, -10). Detaching with the pose
    // kept makes it (0, 0, 5) again, which the next call needs.
    b.GetTransform().SetParent(nullptr, true);
    b.GetTransform().SetParent(&a.GetTransform(), false);
    // Local (0, 0, 5) under a yaw of 90 at x = 10 lands at (15, 0, 0).
    const Vector3 moved = b.GetTransform().Position();
    EXPECT_NEAR(moved.x, 15.0f, 1e-4f);
    EXPECT_NEAR(moved.z, 0.0f, 1e-4f);
}

TEST(Transform, SiblingOrder) {
    Scene scene;
    SceneObject& root = scene.CreateObject("root");
    std::vector<SceneObject*> kids;
    for (const char* n : {"k0", "k1", "k2"}) kids.push_back(&scene.CreateObject(n, &root.GetTransform()));
    EXPECT_EQ(kids[2]->GetTransform().GetSiblingIndex(), 2);
    // The order becomes k2, k0, k1, so k0 moves from index 0 to 1.
    kids[2]->GetTransform().SetSiblingIndex(0);
    EXPECT_EQ(root.GetTransform().GetChild(0), &kids[2]->GetTransform());
    EXPECT_EQ(kids[0]->GetTransform().GetSiblingIndex(), 1);
}

TEST(ComponentKinds, ShortAndFullNames) {
    const ComponentKind& k = ComponentKinds::Register<Counter>();
    EXPECT_EQ(k.name, "Counter");
    EXPECT_EQ(k.fullName, "(anonymous namespace).Counter");
    EXPECT_EQ(ComponentKinds::Find("Counter"), &k);
    EXPECT_TRUE(k.hooks & HookUpdate);
    EXPECT_FALSE(ComponentKinds::Of<Passive>().hooks & HookUpdate);
    EXPECT_EQ(ComponentKinds::Of<Transform>().fullName, "Engine.Transform");
    // The cut falls at the last dot before the angle bracket; dots inside the template argument
    // stay.
    EXPECT_EQ(ComponentKinds::ShortNameOf("Tolvar.StateMachine<Tolvar.Application.Player>"),
              "StateMachine<Tolvar.Application.Player>");
}

TEST(Scene, WarmFrameAllocatesNothing) {
    Scene scene;
    for (int i = 0; i < 100; ++i) scene.CreateObject().AddComponent<Counter>();
    // Two uncounted frames take the first-time work, such as Start, out of the measurement.
    scene.RunFrame(0.016f);
    scene.RunFrame(0.016f);
    Testing::AllocScope scope;
    for (int i = 0; i < 10; ++i) scene.RunFrame(0.016f);
    EXPECT_EQ(scope.Allocations(), 0u);
}
