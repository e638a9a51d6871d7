// GPU copies stay while their asset is pinned, are made before the frame that needs them, and
// leave with the asset; the first frame after Preload uploads nothing.
#include "engine/render/render_index.h"
#include "tests/engine/render/gl_fixture.h"

namespace Engine::Testing {
namespace {

using ResidencyTest = GlFixture;

// A pooled block: drawn, put away for longer than unused copies are kept, drawn again.
TEST_F(ResidencyTest, PinnedMeshDrawnAgainAfterManyFramesUploadsNothing) {
    AddCamera({0, 0, -6}, {0, 0, 0});
    AddSun({0, 0, 0});
    Material& m = AddMaterial(Color::White());
    Mesh& pinned = BoxMesh();
    Mesh& loose = BoxMesh({0.5f, 0.5f, 0.5f});
    pinned.Pin();
    MeshRenderer& a = AddMesh(pinned, m, {-1, 0, 0});
    MeshRenderer& b = AddMesh(loose, m, {1, 0, 0});
    Render();
    EXPECT_EQ(renderer.Stats().meshUploads, 2);
    a.Object().SetActive(false);  // back in the pool
    b.Object().SetActive(false);
    int uploads = 0;
    for (int i = 0; i < 1000; ++i) {
        renderer.RenderFrame(scene, nullptr, Size, Size);
        uploads += renderer.Stats().meshUploads;
    }
    EXPECT_EQ(uploads, 0);
    a.Object().SetActive(true);
    b.Object().SetActive(true);
    const Texture t = Render();
    EXPECT_EQ(renderer.Stats().meshUploads, 1);  // only the unpinned one was let go
    EXPECT_GT(t.GetPixel(Size / 2 - 20, Size / 2).r, 0.7f);
    pinned.Unpin();
}

TEST_F(ResidencyTest, PinnedAssetsAreUploadedBeforeTheFrameThatDrawsThem) {
    AddCamera({0, 0, -6}, {0, 0, 0});
    Material& m = AddMaterial(Color::White());
    Mesh& later = BoxMesh();
    Texture texture;
    texture.Resize(4, 4);
    Render();
    later.Pin();
    texture.Pin();
    Render();  // nothing draws them yet, both copied
    EXPECT_EQ(renderer.Stats().meshUploads, 1);
    EXPECT_EQ(renderer.Stats().textureUploads, 1);
    m.SetTexture("_BaseMap", &texture);
    AddMesh(later, m, {0, 0, 0});
    Render();
    EXPECT_EQ(renderer.Stats().meshUploads, 0);
    EXPECT_EQ(renderer.Stats().textureUploads, 0);
    EXPECT_EQ(renderer.Stats().drawCalls, 1);
}

// An asset destroyed and another made at the same place never meets the old copy.
TEST_F(ResidencyTest, DestroyedMeshLeavesTheCacheAtOnce) {
    AddCamera({0, 0, -6}, {0, 0, 0}, Color::Black());
    AddSun({0, 0, 0});
    Material& m = AddMaterial({0, 1, 0, 1});
    auto first = std::make_unique<Mesh>();
    Primitives::Box(*first, {4, 4, 4});
    MeshRenderer& r = AddMesh(*first, m, {0, 0, 0});
    Render();
    first.reset();
    auto second = std::make_unique<Mesh>();  // likely at the same address, the same version
    Primitives::Box(*second, {0.2f, 0.2f, 0.2f});
    r.GetComponent<MeshFilter>()->sharedMesh = second.get();
    const Texture t = Render();
    EXPECT_EQ(renderer.Stats().meshUploads, 1);
    EXPECT_LT(t.GetPixel(Size / 2 + 30, Size / 2).g, 0.1f);  // the big box is gone
    r.GetComponent<MeshFilter>()->sharedMesh = nullptr;
}

TEST_F(ResidencyTest, FirstFrameAfterPreloadUploadsNothing) {
    AddCamera({0, 0, -6}, {0, 0, 0});
    Material& m = AddMaterial(Color::White());
    Texture texture;
    texture.Resize(2, 2);
    m.SetTexture("_BaseMap", &texture);
    AddMesh(BoxMesh(), m, {-1, 0, 0});
    AddMesh(BoxMesh(), m, {1, 0, 0});
    renderer.Preload(scene);
    Render();
    EXPECT_EQ(renderer.Stats().meshUploads, 0);
    EXPECT_EQ(renderer.Stats().textureUploads, 0);
    EXPECT_EQ(renderer.Stats().drawCalls, 2);
}

}  // namespace
}  // namespace Engine::Testing
