// Skid-mark segments: the ribbon's mesh format, the point spacing and colour, segments parented
// where they are begun, and growth that allocates nothing once warm.
#include "car_fixture.h"
#include "engine/core/mesh.h"
#include "engine/testing/alloc_counter.h"
#include "framework/managers/pools_manager.h"
#include "game/entities/car/tered_trail_renderer.h"
#include "game/entities/car/trail_holder.h"

namespace CarTest {

using Ent::TeredTrailRenderer;
using Ent::TrailHolder;

using Trails = CarWorld;

TEST_F(Trails, SegmentMeshGrowsByPairsAndStitchesFromTheSecondPoint) {
    TrailHolder* holder = Managers::PoolsManager::CreateElement<TrailHolder>();
    // The holder sits away from the origin, turned: points go into its space, tangents do not.
    holder->GetTransform().SetPositionAndRotation({10, 0, 5}, Quaternion::Euler(0, 90, 0));
    // The tangent is a world direction that must be stored unturned. The first point (10, 0, 6) is
    // (-1, 0, 0) in the holder's space, so its pair is (-0.8, 0, 0) and (-1.2, 0, 0), a result
    // that turning the tangent too would change.
    const Vector3 tangent{1, 0, 0};
    const Color c{0.1f, 0.2f, 0.3f, 0.4f};
    // Held by reference through the loop, so the checks below see the same mesh grow with each
    // AddPoints.
    const Mesh& mesh = *holder->mesh();
    struct Case {
        Vector3 at;
        size_t vertices;
        std::vector<uint32_t> lastSix;  // the indices the point added (none for the first)
    } cases[] = {
        {{10, 0, 6}, 2, {}}, {{10, 0, 7}, 4, {0, 2, 3, 1, 0, 3}}, {{10, 0, 8}, 6, {2, 4, 5, 3, 2, 5}}};
    for (const Case& k : cases) {
        holder->AddPoints(k.at, tangent, c);
        ASSERT_EQ(mesh.vertices.size(), k.vertices);
        ASSERT_EQ(mesh.colors.size(), k.vertices);
        const Vector3 p = holder->GetTransform().InverseTransformPoint(k.at);
        EXPECT_LT(Vector3::Distance(mesh.vertices[k.vertices - 2], p + tangent * 0.2f), 1e-5f);
        EXPECT_LT(Vector3::Distance(mesh.vertices[k.vertices - 1], p - tangent * 0.2f), 1e-5f);
        EXPECT_EQ(mesh.colors.back().a, c.a);
        const std::vector<uint32_t>& indices = mesh.subMeshes[0];
        // The first pair has nothing to join to. Each later pair adds two triangles: 2, 4 and 6
        // vertices give 0, 6 and 12 indices.
        ASSERT_EQ(indices.size(), (k.vertices / 2 - 1) * 6);
        if (!k.lastSix.empty())
            EXPECT_EQ(std::vector<uint32_t>(indices.end() - 6, indices.end()), k.lastSix);
        // The middle point is kept in world space, while the two last vertices below are in the
        // holder's space.
        EXPECT_EQ(holder->lastMidPoint, k.at);
        EXPECT_EQ(holder->lastVertexL, mesh.vertices.back());
        EXPECT_EQ(holder->lastVertexR, mesh.vertices[k.vertices - 2]);
    }
    // Its bounds hold the ribbon (the renderer culls by them).
    EXPECT_TRUE(mesh.bounds.Contains(mesh.vertices.front()));
    EXPECT_TRUE(mesh.bounds.Contains(mesh.vertices.back()));
    // Back from the pool, a holder starts empty.
    holder->Destroy();
    TrailHolder* again = Managers::PoolsManager::CreateElement<TrailHolder>();
    // The same object comes back, so the empty mesh below was cleared of its three points and is
    // not a new one.
    EXPECT_EQ(again, holder);
    EXPECT_TRUE(again->mesh()->vertices.empty());
    EXPECT_TRUE(again->mesh()->subMeshes[0].empty());
}

TEST_F(Trails, PointsComeAtLeastAStepApartInTheSkidColour) {
    SceneObject& o = scene.CreateObject("wheel");
    auto& trail = o.AddComponent<TeredTrailRenderer>();
    trail.UpdatePoint({0, 0, 1}, {1, 0, 0}, 1);  // not laying: nothing
    EXPECT_TRUE(trail.parents.empty());
    trail.Begin(nullptr);
    const Mesh& mesh = *trail.currentParent()->mesh();
    struct Case {
        float z, alpha;
        size_t vertices;
        int alpha255;
    } cases[] = {
        {1, 0.5f, 2, 127}, {1.1f, 1, 2, 127}, {1.25f, 2, 4, 255}, {1.5f, -1, 6, 0}, {1.69f, 1, 6, 0}};
    // Distance is measured from the last point laid, not the last one offered: 1.1 is 0.1 past 1
    // and is dropped, 1.25 is 0.25 past 1 and is laid, 1.69 is 0.19 past 1.5 and is dropped.
    // Alphas of 2 and -1 are clamped to 1 and 0.
    for (const Case& c : cases) {
        trail.UpdatePoint({0, 0, c.z}, {1, 0, 0}, c.alpha);
        ASSERT_EQ(mesh.vertices.size(), c.vertices) << c.z;
        const Color last = mesh.colors.back();
        // Adding 0.5 rounds to the nearest step. An alpha stored as plain 0.5 would read 128 here;
        // 127 shows it was first cut down to whole 255ths.
        EXPECT_EQ(static_cast<int>(last.a * 255 + 0.5f), c.alpha255);
        EXPECT_EQ(static_cast<int>(last.r * 255 + 0.5f), 30);
        EXPECT_EQ(static_cast<int>(last.b * 255 + 0.5f), 40);
    }
    trail.Finish();
    // Far enough from 1.5 to be laid, so only the finished state can hold it back.
    trail.UpdatePoint({0, 0, 3}, {1, 0, 0}, 1);
    EXPECT_EQ(mesh.vertices.size(), 6u);
}

TEST_F(Trails, SegmentsAreParentedWhereBegunAndClearedBackToTheirPool) {
    SceneObject& o = scene.CreateObject("wheel");
    SceneObject& platform = scene.CreateObject("platform");
    // Moved off the origin so that a zero local position differs from a zero world position.
    platform.GetTransform().SetPosition({5, 1, 5});
    auto& trail = o.AddComponent<TeredTrailRenderer>();
    trail.Begin(nullptr);
    trail.Finish();
    trail.Begin(&platform.GetTransform());
    ASSERT_EQ(trail.parents.size(), 2u);
    EXPECT_EQ(trail.prevParent()->GetTransform().Parent(), nullptr);
    EXPECT_EQ(trail.currentParent()->GetTransform().Parent(), &platform.GetTransform());
    EXPECT_EQ(trail.currentParent()->GetTransform().LocalPosition(), Vector3{});
    Pool& pool = Managers::PoolsManager::GetPool<TrailHolder>();
    // Finish does not release a segment: the ended one stays active beside the current one.
    EXPECT_EQ(pool.GetActiveElements().size(), 2u);
    // The second segment was never finished; Clear gives back open and ended segments alike.
    trail.Clear();
    EXPECT_TRUE(trail.parents.empty());
    EXPECT_TRUE(pool.GetActiveElements().empty());
}

// A level of hard stops: the oldest segments go back to the pool, so it never grows past the cap.
TEST_F(Trails, AWheelKeepsItsLastSegmentsOnly) {
    SceneObject& o = scene.CreateObject("wheel");
    auto& trail = o.AddComponent<TeredTrailRenderer>();
    std::vector<TrailHolder*> begun;
    for (int i = 0; i < 50; ++i) {
        trail.Begin(nullptr);
        trail.UpdatePoint({0, 0, float(i)}, {1, 0, 0}, 1);
        trail.Finish();
        // After Finish, currentParent still returns the segment just ended.
        begun.push_back(trail.currentParent());
    }
    ASSERT_EQ(trail.parents.size(), TeredTrailRenderer::maxSegments);
    EXPECT_EQ(trail.currentParent(), begun.back());
    Pool& pool = Managers::PoolsManager::GetPool<TrailHolder>();
    EXPECT_EQ(pool.GetActiveElements().size(), TeredTrailRenderer::maxSegments);
    // The pool's total counts idle holders too, so this fails if dropped segments were not reused.
    EXPECT_LE(pool.GetElements().size(), std::max<size_t>(48, TeredTrailRenderer::maxSegments + 1));
}

TEST_F(Trails, ASegmentAsLongAsTheLongestBeforeAllocatesNothing) {
    SceneObject& o = scene.CreateObject("wheel");
    auto& trail = o.AddComponent<TeredTrailRenderer>();
    auto lay = [&](int points) {
        trail.Begin(nullptr);
        // Points 0.25 apart are beyond the step, so each call adds a pair: 300 points make 600
        // vertices.
        for (int i = 1; i <= points; ++i) trail.UpdatePoint({0, 0, i * 0.25f}, {1, 0, 0}, 1);
        trail.Finish();
    };
    lay(300);  // past the reserved room: the arrays grew
    EXPECT_EQ(trail.currentParent()->mesh()->vertices.size(), 600u);
    trail.Clear();
    // Counting starts after the first run and the Clear, so it covers only a segment laid into
    // arrays that have already grown.
    Testing::AllocScope scope;
    lay(300);
    EXPECT_EQ(scope.Allocations(), 0u);
    // Proves the second run laid its full length, since a run that laid nothing would also
    // allocate nothing.
    EXPECT_EQ(trail.currentParent()->mesh()->vertices.size(), 600u);
}

}  // namespace CarTest
