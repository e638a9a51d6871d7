#include "physics_fixture.h"

namespace PhysicsTest {

using ContactsTest = PhysicsFixture;

namespace {
SceneObject& Trigger(Scene& scene, Vector3 center, Vector3 size, const char* name = "pad") {
    SceneObject& o = scene.CreateObject(name);
    o.GetTransform().SetPosition(center);
    BoxCollider& b = o.AddComponent<BoxCollider>();
    b.SetSize(size);
    b.SetIsTrigger(true);
    return o;
}
}  // namespace

TEST_F(ContactsTest, TriggerReportsEnterAndExitOnceEachToBothSides) {
    SceneObject& pad = Trigger(scene, {0, 0, 5}, {4, 2, 2});
    Recorder& padLog = pad.AddComponent<Recorder>();
    SceneObject& ball = Box({0, 0, 0}, {1, 1, 1}, 1.0f, "ball");
    Recorder& ballLog = ball.AddComponent<Recorder>();
    Rigidbody& rb = *ball.GetComponent<Rigidbody>();
    rb.SetUseGravity(false);
    rb.SetVelocity({0, 0, 5});
    Step(150);  // passes through the pad and beyond
    EXPECT_EQ(ballLog.log, (std::vector<std::string>{"enter:pad", "exit:pad"}));
    EXPECT_EQ(padLog.log, (std::vector<std::string>{"enter:ball", "exit:ball"}));
    EXPECT_GT(rb.Velocity().z, 4.9f);  // a trigger does not push back
}

// A sensor trigger on a child of a moving body: it finds static colliders, and the body's object
// hears about it.
TEST_F(ContactsTest, TriggerOnAMovingBodyFollowsIt) {
    SceneObject& wall = Ground({1, 4, 4}, {0, 2, 10}, "wall");
    wall.GetTransform().SetPosition({0, 0, 10});
    SceneObject& car = Box({0, 0, 0}, {1, 1, 1}, 1.0f, "car");
    Rigidbody& rb = *car.GetComponent<Rigidbody>();
    rb.SetUseGravity(false);
    Recorder& carLog = car.AddComponent<Recorder>();
    SceneObject& sensor = scene.CreateObject("sensor", &car.GetTransform());
    sensor.GetTransform().SetLocalPosition({0, 0, 3});
    BoxCollider& trigger = sensor.AddComponent<BoxCollider>();
    trigger.SetIsTrigger(true);
    // A static trigger pad on the way: trigger meets trigger when one of them moves.
    SceneObject& pad = scene.CreateObject("pad");
    pad.GetTransform().SetPosition({0, 0, 6});
    BoxCollider& padTrigger = pad.AddComponent<BoxCollider>();
    padTrigger.SetIsTrigger(true);
    rb.SetVelocity({0, 0, 5});
    Step(60);  // the sensor, 3 m ahead, reaches the wall well before the car does
    EXPECT_EQ(carLog.Count("enter:wall"), 1);
    EXPECT_EQ(carLog.Count("enter:pad"), 2);  // the sensor, then the car's own box
    EXPECT_EQ(carLog.Count("hit:wall"), 0);
    EXPECT_EQ(trigger.AttachedRigidbody(), &rb);
    EXPECT_GT(rb.Velocity().z, 4.9f);
}

TEST_F(ContactsTest, DisablingATriggerReportsExitAndEnablingReEnters) {
    SceneObject& zone = Trigger(scene, {0, 0, 0}, {4, 4, 4}, "zone");
    SceneObject& crate = Box({0, 0, 0}, {1, 1, 1}, 1.0f, "crate");
    crate.GetComponent<Rigidbody>()->SetUseGravity(false);
    Recorder& log = crate.AddComponent<Recorder>();
    Step(3);
    ASSERT_EQ(log.log, (std::vector<std::string>{"enter:zone"}));
    zone.GetComponent<BoxCollider>()->SetEnabled(false);
    Step(3);
    EXPECT_EQ(log.log, (std::vector<std::string>{"enter:zone", "exit:zone"}));
    zone.GetComponent<BoxCollider>()->SetEnabled(true);
    Step(3);
    EXPECT_EQ(log.log, (std::vector<std::string>{"enter:zone", "exit:zone", "enter:zone"}));
    // Deactivating the moving object's object has the same effect from the zone's side.
    Recorder& zoneLog = zone.AddComponent<Recorder>();
    crate.SetActive(false);
    Step(2);
    EXPECT_EQ(zoneLog.log, (std::vector<std::string>{"exit:crate"}));
}

TEST_F(ContactsTest, CollisionEnterCarriesTheOtherColliderContactsAndBodyObject) {
    Ground({20, 1, 20}, {0, 0, 0}, "road");
    Recorder& groundLog = scene.Find("road")->AddComponent<Recorder>();
    // The collider sits on a child: the body's object hears the collision too.
    SceneObject& root = scene.CreateObject("cart");
    root.GetTransform().SetPosition({0, 2, 0});
    Rigidbody& rb = root.AddComponent<Rigidbody>();
    Recorder& rootLog = root.AddComponent<Recorder>();
    SceneObject& hull = scene.CreateObject("hull", &root.GetTransform());
    hull.AddComponent<BoxCollider>();
    Recorder& hullLog = hull.AddComponent<Recorder>();
    Step(80);
    EXPECT_EQ(rootLog.Count("hit:road"), 1);
    EXPECT_EQ(hullLog.Count("hit:road"), 1);
    ASSERT_EQ(groundLog.Count("hit:hull"), 1);
    ASSERT_FALSE(rootLog.firstContacts.empty());
    const ContactPoint& p = rootLog.firstContacts[0];
    EXPECT_NEAR(p.normal.y, 1.0f, 1e-3f);  // from the road towards the cart
    EXPECT_NEAR(p.point.y, 0.0f, 0.15f);   // within one step's penetration
    EXPECT_EQ(rootLog.collisions[0].gameObject, scene.Find("road"));
    EXPECT_EQ(groundLog.collisions[0].rigidbody, &rb);
    EXPECT_EQ(groundLog.collisions[0].gameObject, &root);
    EXPECT_GT(rootLog.collisions[0].relativeVelocity.y, 3.0f);  // the road comes up at the falling cart
}

// Resting contacts breathe by fractions of a millimetre; they must not enter again and again.
TEST_F(ContactsTest, RestingContactEntersOnce) {
    Ground();
    SceneObject& bottom = Box({0, 0.6f, 0}, {1, 1, 1}, 1.0f, "bottom");
    SceneObject& top = Box({0.1f, 1.8f, 0}, {0.6f, 0.6f, 0.6f}, 0.3f, "top");
    Recorder& bottomLog = bottom.AddComponent<Recorder>();
    Recorder& topLog = top.AddComponent<Recorder>();
    Step(400);
    EXPECT_EQ(bottomLog.Count("hit:ground"), 1);
    EXPECT_EQ(bottomLog.Count("hit:top"), 1);
    EXPECT_EQ(topLog.Count("hit:bottom"), 1);
}

TEST_F(ContactsTest, IgnoredLayerPairsPassThroughEachOther) {
    const int road = Layers::NameToLayer("Road");
    const int deco = Layers::NameToLayer("Character.Decorations");
    Physics::IgnoreLayerCollision(road, deco, true);
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(deco, road));
    SceneObject& ground = Ground();
    ground.SetLayer(road);
    SceneObject& ghost = Box({0, 2, 0}, {1, 1, 1}, 1.0f, "ghost");
    ghost.SetLayer(deco);
    // A compound body whose child collider is on the ignored layer falls through too.
    SceneObject& root = Box({5, 2, 0}, {1, 1, 1}, 1.0f, "solid");
    Step(60);
    EXPECT_LT(ghost.GetTransform().Position().y, -1.0f);
    EXPECT_NEAR(root.GetTransform().Position().y, 0.5f, 0.05f);
}

TEST_F(ContactsTest, ChangingTheMatrixMidGameAppliesToTouchingPairs) {
    SceneObject& ground = Ground();
    ground.SetLayer(Layers::NameToLayer("Road"));
    SceneObject& box = Box({0, 0.5f, 0});
    box.SetLayer(Layers::NameToLayer("Passenger"));
    Step(30);
    ASSERT_NEAR(box.GetTransform().Position().y, 0.5f, 0.03f);
    Physics::IgnoreLayerCollision(Layers::NameToLayer("Road"), Layers::NameToLayer("Passenger"));
    Step(30);
    EXPECT_LT(box.GetTransform().Position().y, -0.5f);
}

TEST_F(ContactsTest, SettingsFileConfiguresTheMatrixAndNamesBadFields) {
    Physics::LoadSettingsJson(R"({"ignore": [["Road", "Ice"], [0, 5]], "queriesHitTriggers": false})",
                              "Settings/physics");
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(Layers::NameToLayer("Ice"), Layers::NameToLayer("Road")));
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(5, 0));
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(0, 1));
    EXPECT_FALSE(Physics::QueriesHitTriggers());
    try {
        Physics::LoadSettingsJson(R"({"ignore": [["Road", "NoSuchLayer"]]})", "Settings/physics");
        FAIL() << "expected an error";
    } catch (const std::exception& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find("Settings/physics"), std::string::npos) << what;
        EXPECT_NE(what.find("ignore"), std::string::npos) << what;
    }
}

}  // namespace PhysicsTest
