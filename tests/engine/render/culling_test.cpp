// What a camera and the shadow map are given to draw: the frustum test with world bend, the box
// tree against brute force, the index kept current by moves alone, and whole pictures.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>

#include "engine/core/layers.h"
#include "engine/render/aabb_tree.h"
#include "engine/render/frustum.h"
#include "engine/render/render_index.h"
#include "tests/engine/render/gl_fixture.h"

namespace Engine::Testing {
namespace {

Aabb BoxAt(Vector3 c, float half = 0.5f) {
    return {c - Vector3{half, half, half}, c + Vector3{half, half, half}};
}

// A camera at the origin looking along +z, 60 degrees, square, 0.3 to 100 m.
Frustum ForwardFrustum(Vector4 bend = {}) {
    const Matrix4x4 view = Matrix4x4::Identity();
    return Frustum::FromViewProjection(Matrix4x4::Perspective(60, 1, 0.3f, 100) * view, bend, {0, 0, 0});
}

TEST(Frustum, BoxesInsideOutsideAndAcrossTheEdges) {
    const Frustum f = ForwardFrustum();
    struct Case {
        Vector3 center;
        Overlap expected;
    } cases[] = {
        {{0, 0, 10}, Overlap::Inside},
        {{0, 0, -10}, Overlap::Outside},  // behind
        {{30, 0, 10}, Overlap::Outside},
        {{0, -30, 10}, Overlap::Outside},  // beside, below
        {{0, 0, 150}, Overlap::Outside},
        {{0, 0, 100}, Overlap::Intersects},     // past and on the far plane
        {{5.77f, 0, 10}, Overlap::Intersects},  // on the right edge
    };
    for (const Case& c : cases)
        EXPECT_EQ(f.Test(BoxAt(c.center)), c.expected) << c.center.x << " " << c.center.z;
}

TEST(Frustum, WorldBendMovesBoxesAsTheShaderMovesTheirVertices) {
    // Bent down by 0.02 per squared metre: 40 m ahead drops 32 m, below the view (23 m there);
    // a box 32 m up at that distance comes down into it.
    const Frustum bent = ForwardFrustum({0, -0.02f, 0, 0});
    EXPECT_EQ(ForwardFrustum().Test(BoxAt({0, 0, 40})), Overlap::Inside);
    EXPECT_EQ(bent.Test(BoxAt({0, 0, 40})), Overlap::Outside);
    EXPECT_EQ(ForwardFrustum().Test(BoxAt({0, 32, 40})), Overlap::Outside);
    EXPECT_NE(bent.Test(BoxAt({0, 32, 40})), Overlap::Outside);
    // The bent box spans what its nearest and farthest points move by.
    const Aabb b = bent.Bent({{-1, 0, 10}, {1, 1, 20}});
    EXPECT_NEAR(b.min.y, -0.02f * (20 * 20 + 1), 1e-3f);
    EXPECT_NEAR(b.max.y, 1 - 0.02f * 10 * 10, 1e-3f);
}

// Random inserts, moves and removals; every query must find exactly what testing each box finds.
TEST(AabbTree, QueriesMatchTestingEveryBox) {
    AabbTree tree;
    std::mt19937 random(5);
    std::uniform_real_distribution<float> coord(-200, 200), size(0.2f, 6);
    struct Leaf {
        int32_t node;
        Aabb box;
    };
    std::vector<Leaf> leaves;
    auto randomBox = [&] {
        const Vector3 c{coord(random), coord(random) * 0.1f, coord(random)};
        const float s = size(random);
        return Aabb{c - Vector3{s, s, s}, c + Vector3{s, s, s}};
    };
    for (int i = 0; i < 600; ++i) {
        const Aabb b = randomBox();
        leaves.push_back({tree.Insert(b, i), b});
    }
    for (int round = 0; round < 20; ++round) {
        for (int k = 0; k < 40; ++k) {  // some move a little, some jump, some leave and come back
            Leaf& l = leaves[random() % leaves.size()];
            const int kind = static_cast<int>(random() % 3);
            const Vector3 step = kind == 0 ? Vector3{0.3f, 0, 0.2f} : randomBox().min - l.box.min;
            if (kind == 2) {
                tree.Remove(l.node);
                l.node = tree.Insert(l.box, static_cast<int32_t>(&l - leaves.data()));
            } else {
                l.box = {l.box.min + step, l.box.max + step};
                tree.Move(l.node, l.box, 1.0f);
            }
        }
        const Vector3 eye{coord(random), 5, coord(random)};
        const Matrix4x4 view =
            Matrix4x4::TRS(eye, Quaternion::Euler(10, static_cast<float>(round) * 37.0f, 0), Vector3::One())
                .Inverse();
        const Frustum f =
            Frustum::FromViewProjection(Matrix4x4::Perspective(60, 0.56f, 0.3f, 150) * view, {}, eye);
        std::set<int32_t> found, expected;
        tree.Query([&](const Aabb& b) { return f.Test(b); },
                   [&](int32_t user, bool inside) {
                       if (inside || f.Visible(leaves[static_cast<size_t>(user)].box))
                           found.insert(user);
                   });
        for (size_t i = 0; i < leaves.size(); ++i)
            if (f.Visible(leaves[i].box))
                expected.insert(static_cast<int32_t>(i));
        ASSERT_EQ(found, expected) << "round " << round;
        // The walk stays in the branches the frustum meets: far fewer than the tree's 1199 nodes.
        EXPECT_LT(tree.LastQueryTests(), 400) << "round " << round;
    }
    EXPECT_LT(tree.Height(), 24);
}

using CullingTest = GlFixture;

// The colour pass draws what is in view and nothing else; the shadow pass also takes the caster
// behind the camera whose shadow falls into view, but not one whose shadow falls out of it.
TEST_F(CullingTest, DrawsWhatIsInViewAndTheCastersThatShadowIt) {
    Camera& camera = AddCamera({0, 6, -10}, {0, 0, 4});
    RenderSettings::ambientSkyColor = RenderSettings::ambientEquatorColor =
        RenderSettings::ambientGroundColor = {0.2f, 0.2f, 0.2f, 1};
    Light& sun = AddSun({45, 0, 0});  // from behind the camera, down and forward
    sun.shadows = LightShadows::Hard;
    Material& white = AddMaterial(Color::White());
    Material& red = AddMaterial({1, 0, 0, 1});
    Material& blue = AddMaterial({0, 0, 1, 1});
    Mesh ground;
    Primitives::Plane(ground, 40, 40);
    ground.RecalculateBounds();
    AddMesh(ground, white, {0, 0, 6});
    AddMesh(BoxMesh(), red, {0, 0.5f, 2});  // in view
    Mesh& wall = BoxMesh({12, 14, 1});
    AddMesh(wall, blue, {0, 7, -16});         // behind the camera, high: its shadow falls ahead, in view
    AddMesh(BoxMesh(), red, {0, 0.5f, -40});  // far behind: neither seen nor in the light's box
    AddMesh(BoxMesh(), red, {60, 0.5f, 6});   // far to the side
    // Under the camera, in the light's box, but neither it nor its short shadow is in view.
    AddMesh(BoxMesh({1.2f, 1, 1}), red, {0, 0.5f, -9});
    const Texture t = Render();
    EXPECT_EQ(renderer.Stats().triangles, 2 * 1 + 12);  // the ground's two triangles and the red box
    EXPECT_EQ(renderer.Stats().drawCalls, 2);
    EXPECT_EQ(renderer.Stats().shadowDrawCalls, 3);  // ground, the box in view, the wall

    // The wall's shadow reaches the ground in view: near the camera it is dark, far ahead it is lit.
    const Vector3 shaded = camera.WorldToScreenPoint({3, 0, -3.5f});
    const Vector3 lit = camera.WorldToScreenPoint({3, 0, 14});
    const float dark = t.GetPixel(static_cast<int>(shaded.x), static_cast<int>(shaded.y)).r;
    const float bright = t.GetPixel(static_cast<int>(lit.x), static_cast<int>(lit.y)).r;
    EXPECT_LT(dark, bright - 0.3f);
}

// A mover is looked at when it moves and drawn where it went; what stays put costs nothing.
TEST_F(CullingTest, OnlyMovesAndMeshSwapsUpdateTheIndex) {
    AddCamera({0, 0, -10}, {0, 0, 0});
    Material& m = AddMaterial(Color::White());
    Mesh& box = BoxMesh();
    for (int i = 0; i < 200; ++i)
        AddMesh(box, m, {static_cast<float>(i % 20) * 3 - 30, static_cast<float>(i / 20) * 3 - 15, 40});
    MeshRenderer& mover = AddMesh(box, m, {0, 0, -30});  // behind the camera
    Render();
    const int64_t seen = renderer.Stats().triangles;
    const uint64_t settled = RenderIndex::BoundsUpdates();
    for (int i = 0; i < 5; ++i) Render();
    EXPECT_EQ(RenderIndex::BoundsUpdates(), settled);

    mover.GetTransform().SetPosition({0, 0, 0});
    mover.GetTransform().SetPosition({0, 0, 1});  // moves within a frame count once
    Render();
    EXPECT_EQ(RenderIndex::BoundsUpdates(), settled + 1);
    EXPECT_EQ(renderer.Stats().triangles, seen + 12);
    // A bigger mesh swapped in is found without a move.
    Mesh& tall = BoxMesh({1, 30, 1});
    mover.GetTransform().SetPosition({0, 0, -30});
    Render();
    mover.GetComponent<MeshFilter>()->sharedMesh = &tall;
    Render();
    EXPECT_EQ(renderer.Stats().triangles, seen);  // still behind the camera
    mover.GetComponent<MeshFilter>()->sharedMesh = &box;
    mover.GetTransform().SetPosition({0, 20, 10});  // above the view...
    Render();
    EXPECT_EQ(renderer.Stats().triangles, seen);
    mover.GetComponent<MeshFilter>()->sharedMesh = &tall;  // ...until it is tall enough to reach into it
    Render();
    EXPECT_EQ(renderer.Stats().triangles, seen + 12);
    EXPECT_EQ(RenderIndex::MeshRendererCount(scene), 201);
    mover.SetEnabled(false);
    Render();
    EXPECT_EQ(renderer.Stats().triangles, seen);
    EXPECT_EQ(RenderIndex::MeshRendererCount(scene), 200);
}

// What a renderer draws is found when it goes live and again when its mesh filter comes or goes,
// whichever of the two was added first.
TEST_F(CullingTest, RendererFindsAMeshFilterAddedAfterIt) {
    AddCamera({0, 0, -6}, {0, 0, 0});
    SceneObject& o = scene.CreateObject("late filter");
    o.AddComponent<MeshRenderer>().SetSharedMaterial(&AddMaterial(Color::White()));
    Render();
    EXPECT_EQ(renderer.Stats().triangles, 0);
    MeshFilter& filter = o.AddComponent<MeshFilter>();
    filter.sharedMesh = &BoxMesh();
    Render();
    EXPECT_EQ(renderer.Stats().triangles, 12);
    scene.DestroyImmediate(filter);
    Render();
    EXPECT_EQ(renderer.Stats().triangles, 0);
}

}  // namespace
}  // namespace Engine::Testing
