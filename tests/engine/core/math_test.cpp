/*
 * Pins down the conventions of the math types with small cases whose answers can be worked out by
 * hand. The frame is left-handed with y up and z forward, angles are in degrees, and rotations
 * apply roll, then pitch, then yaw. The matrix tests check that an inverse undoes its transform
 * and that projection depth runs from -1 to 1. The last test guards the separation of the two
 * random streams, on which repeatable play depends.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/matrix.h"
#include "engine/core/random.h"

using namespace Engine;

namespace {
// Compares by component with an absolute tolerance, so a failure shows which axis is off.
void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}
}  // namespace

TEST(Mathf, ScalarHelpers) {
    struct Case {
        const char* what;
        float got, want;
    };
    // Angle results are not wrapped: from 350 to 10 the short way is +20, so halfway is 360, not
    // 0. SmoothStep is 3t² - 2t³, which at 0.25 gives 0.15625. Signed angles are positive
    // clockwise seen from above, so turning from forward to right is +90.
    const Case cases[] = {
        {"lerp clamps above", Mathf::Lerp(0, 10, 1.5f), 10},
        {"lerp clamps below", Mathf::Lerp(0, 10, -1), 0},
        {"lerp middle", Mathf::Lerp(2, 4, 0.5f), 3},
        {"angle lerp takes the short arc", Mathf::LerpAngle(350, 10, 0.5f), 360},
        {"angle lerp backwards", Mathf::LerpAngle(10, 350, 0.5f), 0},
        {"smoothstep quarter", Mathf::SmoothStep(0, 1, 0.25f), 3 * 0.0625f - 2 * 0.015625f},
        {"smoothstep clamps", Mathf::SmoothStep(0, 1, 2), 1},
        {"delta angle wraps", Mathf::DeltaAngle(170, -170), 20},
        {"unsigned angle", Vector3::Angle({1, 0, 0}, {0, 0, 1}), 90},
        {"unsigned angle opposite", Vector3::Angle({1, 0, 0}, {-1, 0, 0}), 180},
        {"signed angle about up, right to forward", Vector3::SignedAngle({1, 0, 0}, {0, 0, 1}, {0, 1, 0}),
         -90},
        {"signed angle about up, forward to right", Vector3::SignedAngle({0, 0, 1}, {1, 0, 0}, {0, 1, 0}),
         90},
    };
    for (const Case& c : cases) EXPECT_NEAR(c.got, c.want, 1e-4f) << c.what;
}

TEST(Quaternion, EulerIsLeftHandedZThenXThenY) {
    // Yaw 90 turns forward (z) to the right (x) in a left-handed, y-up frame.
    ExpectNear(Quaternion::Euler(0, 90, 0) * Vector3::Forward(), Vector3::Right());
    // Pitch 90 turns forward down.
    ExpectNear(Quaternion::Euler(90, 0, 0) * Vector3::Forward(), Vector3::Down());
    // Roll 90 turns right to up.
    ExpectNear(Quaternion::Euler(0, 0, 90) * Vector3::Right(), Vector3::Up());
    // Order: z first, then x, then y.
    const Quaternion composed =
        Quaternion::Euler(0, 30, 0) * Quaternion::Euler(20, 0, 0) * Quaternion::Euler(0, 0, 10);
    // Three different angles and a point with unequal components make any other order give a
    // different result.
    ExpectNear(Quaternion::Euler(20, 30, 10) * Vector3(1, 2, 3), composed * Vector3(1, 2, 3));
}

TEST(Quaternion, EulerAnglesRoundTrip) {
    // Angles come back in the 0 to 360 range, so 270 and 350 must not return as -90 and -10. Pitch
    // stays below 90, where yaw and roll would no longer be distinguishable.
    const Vector3 angles[] = {{10, 20, 30}, {0, 270, 0}, {45, 0, 350}, {80, 100, 5}};
    for (const Vector3& e : angles) ExpectNear(Quaternion::Euler(e).EulerAngles(), e, 1e-2f);
}

TEST(Quaternion, LookRotationFacesTheDirection) {
    // Rotation keeps length, so the rotated unit forward vector can only match a direction that is
    // normalized first.
    const Vector3 dir = Vector3(1, 0.5f, -2).Normalized();
    ExpectNear(Quaternion::LookRotation(dir) * Vector3::Forward(), dir);
    // Facing the right way still allows any roll; this check rules out an upside-down result.
    EXPECT_GT((Quaternion::LookRotation(dir) * Vector3::Up()).y, 0.0f);
}

TEST(Matrix4x4, TrsInverseRoundTrip) {
    // A different scale on each axis catches an inverse that undoes the scale and the rotation in
    // the wrong order.
    const Matrix4x4 m = Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(10, 20, 30), {2, 3, 4});
    const Vector3 p{0.5f, -1, 2};
    ExpectNear(m.Inverse().MultiplyPoint3x4(m.MultiplyPoint3x4(p)), p);
}

TEST(Matrix4x4, PerspectiveMapsNearAndFarToClipRange) {
    // Field of view 60, aspect 1, near 1, far 100. The camera looks along +z, and MultiplyPoint
    // divides by w, so the near plane lands at -1 and the far plane at 1.
    const Matrix4x4 proj = Matrix4x4::Perspective(60, 1, 1, 100);
    EXPECT_NEAR(proj.MultiplyPoint({0, 0, 1}).z, -1.0f, 1e-4f);
    EXPECT_NEAR(proj.MultiplyPoint({0, 0, 100}).z, 1.0f, 1e-4f);
}

// Effects draw from a stream of their own: however many pitches or seeds are drawn between two of
// the game's rolls, the rolls come out the same.
TEST(Random, EffectsNeverShiftTheGamesRolls) {
    // Reseeds on each call, so two lists can differ only through the number of effect draws made
    // before each roll.
    auto rolls = [](int effectsBetween) {
        Engine::Random::InitState(7);
        std::vector<int> out;
        for (int i = 0; i < 8; ++i) {
            for (int e = 0; e < effectsBetween; ++e) Engine::EffectsRandom::Range(0.9f, 1.1f);
            out.push_back(Engine::Random::Range(0, 1000));
        }
        return out;
    };
    // With none or three effect draws before each of the eight rolls, the lists must match
    // exactly.
    EXPECT_EQ(rolls(0), rolls(3));
    Engine::Random::InitState(7);
    const int first = Engine::EffectsRandom::Range(0, 1000);
    // Seeding the game's stream again must also restart the effects stream, so its first draw
    // repeats.
    Engine::Random::InitState(7);
    EXPECT_EQ(Engine::EffectsRandom::Range(0, 1000), first) << "seeded with the game's seed";
}
