/*
 * Runs rays, lines, swept shapes and overlaps against a fixed row of colliders on the z axis.
 * QueriesTest builds the row before each test, and no test steps the scene, so the queries must
 * work from the transforms as they were just set. Expected distances follow from the near faces: a
 * wall 1 m deep centred at 6 is met at 5.5, the one at 9 at 8.5, and the trigger at 3 at 2.5.
 */
#include "physics_fixture.h"

namespace PhysicsTest {

class QueriesTest : public PhysicsFixture {
protected:
    void SetUp() override {
        // The base part runs first, because it resets the global settings and adds the world that
        // these colliders belong to.
        PhysicsFixture::SetUp();
        road = Layers::NameToLayer("Road");
        ground = Layers::NameToLayer("Ground");
        // Along +z from the origin: a trigger at 3, a road wall at 6, a ground wall at 9.
        SceneObject& t = scene.CreateObject("trigger");
        t.GetTransform().SetPosition({0, 0, 3});
        BoxCollider& tb = t.AddComponent<BoxCollider>();
        tb.SetIsTrigger(true);
        SceneObject& r = scene.CreateObject("roadWall");
        r.SetLayer(road);
        r.GetTransform().SetPosition({0, 0, 6});
        r.AddComponent<BoxCollider>().SetSize({4, 4, 1});
        SceneObject& g = scene.CreateObject("groundWall");
        g.SetLayer(ground);
        g.GetTransform().SetPosition({0, 0, 9});
        g.AddComponent<BoxCollider>().SetSize({4, 4, 1});
    }
    int road = 0, ground = 0;
};

TEST_F(QueriesTest, RaycastRespectsMasksTriggersAndDistance) {
    struct Case {
        uint32_t mask;
        QueryTriggerInteraction triggers;
        float maxDistance;
        const char* expected;  // nullptr: no hit
        float distance;
    };
    // Layers are indices while masks hold one bit per layer, hence the shift.
    const uint32_t roadBit = 1u << road, groundBit = 1u << ground;
    // The row limited to 5 m misses because the road wall begins at 5.5, and a mask of 0 matches
    // no layer. UseGlobal still finds the trigger here, as the global setting is switched off only
    // after the loop.
    const Case cases[] = {
        {Physics::AllLayers, QueryTriggerInteraction::Collide, 100, "trigger", 2.5f},
        {Physics::AllLayers, QueryTriggerInteraction::Ignore, 100, "roadWall", 5.5f},
        {Physics::AllLayers, QueryTriggerInteraction::UseGlobal, 100, "trigger", 2.5f},
        {groundBit, QueryTriggerInteraction::Collide, 100, "groundWall", 8.5f},
        {roadBit | groundBit, QueryTriggerInteraction::Collide, 100, "roadWall", 5.5f},
        {roadBit, QueryTriggerInteraction::Collide, 5.0f, nullptr, 0},
        {0u, QueryTriggerInteraction::Collide, 100, nullptr, 0},
    };
    for (const Case& c : cases) {
        RaycastHit hit;
        const bool found = Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, c.maxDistance, c.mask, c.triggers);
        ASSERT_EQ(found, c.expected != nullptr) << c.mask;
        // Without a hit there is no collider to look at, so the checks below are skipped.
        if (!found)
            continue;
        EXPECT_EQ(hit.collider->Object().Name(), c.expected);
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
        EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
        // The ray starts at the origin and runs along +z, so the hit's z equals its distance.
        EXPECT_NEAR(hit.point.z, c.distance, 1e-3f);
    }
    Physics::SetQueriesHitTriggers(false);
    RaycastHit hit;
    // This call leaves out the mask and the trigger mode, so it shows that the default follows the
    // global setting and passes through the trigger to the wall.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider->Object().Name(), "roadWall");
}

TEST_F(QueriesTest, AllHitsLinecastAndShapeCasts) {
    std::vector<RaycastHit> hits;
    // ASSERT stops the test on a wrong count, before the indexing below could read past the end.
    // The hits are expected nearest first.
    ASSERT_EQ(Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, hits, 100, Physics::AllLayers,
                                  QueryTriggerInteraction::Collide),
              3);
    EXPECT_EQ(hits[0].collider->Object().Name(), "trigger");
    EXPECT_EQ(hits[1].collider->Object().Name(), "roadWall");
    EXPECT_EQ(hits[2].collider->Object().Name(), "groundWall");

    RaycastHit hit;
    // The line ends at z = 5, short of the wall's face at 5.5, and the trigger on the way is
    // ignored; the next line reaches 7 and hits.
    EXPECT_FALSE(
        Physics::Linecast({0, 0, 0}, {0, 0, 5}, hit, Physics::AllLayers, QueryTriggerInteraction::Ignore));
    EXPECT_TRUE(
        Physics::Linecast({0, 0, 0}, {0, 0, 7}, hit, Physics::AllLayers, QueryTriggerInteraction::Ignore));

    // A sphere of radius 1 beside the line still meets the 4 m wide wall.
    ASSERT_TRUE(Physics::SphereCast({1.5f, 0, 0}, 1.0f, {0, 0, 1}, hit, 100, 1u << road));
    // The distance is how far the sphere's centre travels: 5.5 less the radius of 1.
    EXPECT_NEAR(hit.distance, 4.5f, 0.02f);
    ASSERT_TRUE(Physics::BoxCast({0, 0, 0}, {0.5f, 0.5f, 0.5f}, {0, 0, 1}, hit, Quaternion::Identity(), 100,
                                 1u << ground));
    // The box has half extents of 0.5, so it stops at 8.5 - 0.5 = 8. The mask lets it pass the
    // road wall.
    EXPECT_NEAR(hit.distance, 8.0f, 0.02f);
    EXPECT_EQ(hit.collider->Object().Name(), "groundWall");
}

TEST_F(QueriesTest, OverlapsFindTouchingCollidersByMask) {
    std::vector<Collider*> found;
    // The sphere spans z from 3.3 to 6.3, touching both the trigger, which ends at 3.5, and the
    // road wall, which begins at 5.5.
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 4.8f}, 1.5f, found, Physics::AllLayers,
                                     QueryTriggerInteraction::Collide),
              2);
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 4.8f}, 1.5f, found, Physics::AllLayers,
                                     QueryTriggerInteraction::Ignore),
              1);
    EXPECT_EQ(found[0]->Object().Name(), "roadWall");
    // This box spans 6.3 to 8.7 and so touches both walls; the mask leaves only the ground wall.
    EXPECT_EQ(
        Physics::OverlapBox({0, 0, 7.5f}, {0.5f, 0.5f, 1.2f}, found, Quaternion::Identity(), 1u << ground),
        1);
    EXPECT_EQ(found[0]->Object().Name(), "groundWall");
    // With a half depth of 0.4 the box spans 7.1 to 7.9 and fits in the gap between the walls, 6.5
    // to 8.5, so even without a mask nothing is found.
    EXPECT_EQ(Physics::OverlapBox({0, 0, 7.5f}, {0.5f, 0.5f, 0.4f}, found), 0);
}

TEST_F(QueriesTest, QueriesSeeMovedAndDisabledColliders) {
    SceneObject& wall = *scene.Find("roadWall");
    wall.GetTransform().SetPosition({0, 0, 2});  // moved by game code, no step yet
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100, 1u << road));
    // The near face is now at 2 - 0.5 = 1.5; a query using the old pose would give 5.5.
    EXPECT_NEAR(hit.distance, 1.5f, 1e-3f);
    wall.GetComponent<BoxCollider>()->SetEnabled(false);
    // The mask leaves out the trigger and the ground wall, so a miss can only mean that the
    // disabled collider is no longer seen.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100, 1u << road));
}

}  // namespace PhysicsTest
