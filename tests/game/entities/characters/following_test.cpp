// The user's driver picks its aim among the player points of the car's block: never behind the
// car, both targets on the one point that qualifies, the fallback straight on along the travel
// direction (in its lane from the block's origin, or from the car on a turning block), and a
// driver with steering disabled still aims but never steers.
#include "driving_fixture.h"

namespace CarTest {

TEST_F(DrivingWorld, PointsBehindTheCarAreNeverChosen) {
    Player& player = MakePlayer();
    // Nearest to the look-ahead point (z = 10) is the one at z = 9 ... but it lies behind a car
    // turned round to face -z; ahead of that car only the point at z = -8 qualifies.
    Generation::BlockInfo& block = LineBlock({}, {{0, 0, 9}, {0, 0, -8}});
    player.car->currentGroundElement = &block;
    player.car->GetTransform().SetRotation(Quaternion::Euler(0, 180, 0));
    player.UpdatePoints();
    EXPECT_NEAR(player.targetPoint1.z, -8, 1e-4);
    EXPECT_NEAR(player.targetPoint2.z, -8, 1e-4) << "one qualifying point: both targets on it";
}

TEST_F(DrivingWorld, TheTwoPointsNearestTheLookAheadPoint) {
    Player& player = MakePlayer();
    Generation::BlockInfo& block = LineBlock({}, {{0, 0, 3}, {0, 0, 8}, {0, 0, 11}, {1, 0, 12.5f}});
    player.car->currentGroundElement = &block;
    player.UpdatePoints();
    EXPECT_NEAR(player.targetPoint1.z, 11, 1e-4);
    EXPECT_NEAR(player.targetPoint2.z, 8, 1e-4);
}

// A car turned across its line (stopped against the barrier, spun) looks ahead along the line,
// not past the barrier: it picked the two points beside it (z = 1 and -2 here), one behind and one
// ahead, and asked for no steering. Within 45 degrees the nose still picks, as before.
TEST_F(DrivingWorld, ACarTurnedAcrossItsLinePicksItsPointsAlongTheLine) {
    for (const float yaw : {90.0f, -90.0f, 30.0f}) {
        SCOPED_TRACE(yaw);
        Player& player = MakePlayer();
        Generation::BlockInfo& block =
            LineBlock({}, {{0, 0, -5}, {0, 0, -2}, {0, 0, 1}, {0, 0, 4}, {0, 0, 7}, {0, 0, 10}, {0, 0, 13}});
        player.car->currentGroundElement = &block;
        player.car->GetTransform().SetRotation(Quaternion::Euler(0, yaw, 0));
        player.UpdatePoints();
        player.UpdateSteering();
        EXPECT_NEAR(player.targetPoint1.z, 10, 1e-4);
        EXPECT_GE(player.targetPoint2.z, 7 - 1e-4);
        if (yaw != 30)
            EXPECT_NEAR(player.car->GetCurrentSteering(), yaw > 0 ? -30 : 30, 1e-3)
                << "full lock back to the line";
        player.Unsubscribe();
    }
}

TEST_F(DrivingWorld, FallbackPoint) {
    struct Case {
        const char* name;
        bool rotary;
        Vector3 blockOrigin;
        Vector3 carAt;
        float lane;
        Vector3 expected;
    };
    const Case cases[] = {
        // From the block's origin, along +z by the car's distance from it and 10 more, 2 m right.
        {"straight block, lane 2", false, {0, 0, 20}, {1, 0.6f, 24}, 2, {2, 0, 34}},
        {"straight block, centre", false, {0, 0, 20}, {1, 0.6f, 24}, 0, {0, 0, 34}},
        // On a turning block: straight on from the driver itself, the lane ignored.
        {"turning block", true, {0, 0, 20}, {1, 0.6f, 24}, 2, {1, 0, 34}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Player& player = MakePlayer(c.carAt);
        Generation::BlockInfo& block = LineBlock(c.blockOrigin, {}, c.rotary);
        player.car->currentGroundElement = &block;
        player.steeringTarget = c.lane;
        player.UpdatePoints();
        const Vector3 at = player.GetTransform().Position();
        EXPECT_NEAR(player.targetPoint1.x, c.expected.x, 0.01);
        EXPECT_NEAR(player.targetPoint1.z, c.expected.z, 0.01);
        EXPECT_NEAR(player.targetPoint2.z, player.targetPoint1.z, 1e-6);
        if (c.rotary)
            EXPECT_NEAR(player.targetPoint1.y, at.y, 1e-3);
        player.Unsubscribe();
    }
}

TEST_F(DrivingWorld, SteeringDisabledStillAimsButNeverSteers) {
    Player& player = MakePlayer();
    Generation::BlockInfo& block = LineBlock({}, {{4, 0, 10}, {4, 0, 12}});
    player.car->currentGroundElement = &block;
    player.DisableSteering();
    player.UpdatePoints();
    player.UpdateSteering();
    EXPECT_NEAR(player.targetPoint1.x, 4, 1e-4);
    EXPECT_EQ(player.car->GetCurrentSteering(), 0);
    player.EnableSteering();
    player.UpdateSteering();
    EXPECT_GT(player.car->GetCurrentSteering(), 0) << "a point to the right steers right";
}

TEST_F(DrivingWorld, TurningBlocksTurnTheTravelDirection) {
    Player& player = MakePlayer();
    Generation::BlockInfo& block = LineBlock({}, {}, true);
    static_cast<Generation::RotaryBlockInfo&>(block).turn = {0, 90, 0};
    player.car->currentGroundElement = &block;
    player.OnCarChangedCurrentBlock();
    EXPECT_NEAR(player.targetDirection.x, 1, 1e-4);
    EXPECT_NEAR(player.targetPreviousDirection.z, 1, 1e-4);
    EXPECT_TRUE(player.isCurrentBlockIsRotaryBlock);
}

}  // namespace CarTest
