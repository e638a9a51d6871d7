// Small offscreen pictures checked pixel by pixel.
#include "engine/core/draw_list_2d.h"
#include "engine/core/layers.h"
#include "engine/render/line_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_texture.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_mesh.h"
#include "engine/testing/alloc_counter.h"
#include "tests/engine/render/gl_fixture.h"

namespace Engine::Testing {
namespace {

using ImageTest = GlFixture;

// The sun meets the front face head on, so the centre shows nearly the full material colour. Pixel
// (2, 2) lies outside the cube and must still be the camera's background. Six faces of two
// triangles give the 12.
TEST_F(ImageTest, LitCubeShowsItsColourOverTheBackground) {
    AddCamera({0, 0, -4}, {0, 0, 0});
    AddSun({0, 0, 0});  // shining along +z, straight at the cube's front face
    RenderSettings::ambientSkyColor = RenderSettings::ambientEquatorColor =
        RenderSettings::ambientGroundColor = {0.1f, 0.1f, 0.1f, 1};
    AddMesh(BoxMesh(), AddMaterial({0.9f, 0.1f, 0.1f, 1}), {0, 0, 0});
    const Texture t = Render();
    const Color centre = t.GetPixel(Size / 2, Size / 2);
    EXPECT_GT(centre.r, 0.7f);
    EXPECT_LT(centre.g, 0.25f);
    EXPECT_LT(centre.b, 0.25f);
    EXPECT_LT(Distance(t.GetPixel(2, 2), {0.2f, 0.3f, 0.4f, 1}), 0.03f);
    EXPECT_EQ(renderer.Stats().drawCalls, 1);
    EXPECT_EQ(renderer.Stats().triangles, 12);
}

TEST_F(ImageTest, FogTintsFarGeometryTowardTheFogColour) {
    AddCamera({0, 0, -4}, {0, 0, 0});
    AddSun({0, 0, 0});
    RenderSettings::fog = true;
    RenderSettings::fogColor = {0.1f, 0.9f, 0.2f, 1};
    RenderSettings::fogStartDistance = 10;
    RenderSettings::fogEndDistance = 60;
    Material& white = AddMaterial(Color::White());
    AddMesh(BoxMesh({1, 1, 1}), white, {-1, 0, 0});    // 4 m away: clear of fog
    // The front face is at z = 55.5, 59.5 m from the camera: 49.5 of the 50 m between fog start
    // and end, or 99 percent.
    AddMesh(BoxMesh({14, 14, 1}), white, {8, 0, 56});  // ~56 m away: nearly all fog
    const Texture t = Render();
    const Color nearPixel = t.GetPixel(Size / 2 - 20, Size / 2);
    const Color farPixel = t.GetPixel(60, Size / 2);
    EXPECT_GT(nearPixel.r, 0.8f);
    EXPECT_LT(Distance(farPixel, RenderSettings::fogColor), 0.25f);
    // Guards against fog that tints everything: the near box must stay clearly away from the fog
    // colour.
    EXPECT_GT(Distance(nearPixel, RenderSettings::fogColor), 0.8f);
}

TEST_F(ImageTest, CullingMaskHidesALayer) {
    Camera& camera = AddCamera({0, 0, -4}, {0, 0, 0});
    AddSun({0, 0, 0});
    AddMesh(BoxMesh(), AddMaterial(Color::White()), {0, 0, 0}, 8);
    // Shows first that the box is visible at all; otherwise the empty picture below would prove
    // nothing.
    EXPECT_GT(Render().GetPixel(Size / 2, Size / 2).r, 0.7f);
    // Keeps all layer bits except bit 8, the layer of the box.
    camera.cullingMask = ~(1u << 8);
    const Texture t = Render();
    EXPECT_LT(Distance(t.GetPixel(Size / 2, Size / 2), camera.backgroundColor), 0.03f);
    EXPECT_EQ(renderer.Stats().drawCalls, 0);
}

// Draws into a 32 x 32 target instead of the screen, so the picture returned by Render() is of no
// interest and the target is read directly. The material is unlit, so no light is needed.
TEST_F(ImageTest, RenderTextureReadsBackWhatWasDrawn) {
    RenderTexture target(32, 32);
    Camera& camera = AddCamera({0, 0, -4}, {0, 0, 0}, Color::Black());
    camera.targetTexture = &target;
    AddMesh(BoxMesh({2, 2, 2}), AddMaterial({0.1f, 0.9f, 0.1f, 1}, "Unlit"), {0, 0, 0});
    Render();
    Texture read;
    ASSERT_TRUE(target.ReadPixels(read));
    ASSERT_EQ(read.width, 32);
    const Color centre = read.GetPixel(16, 16);
    EXPECT_GT(centre.g, 0.85f);
    EXPECT_LT(centre.r, 0.15f);
    EXPECT_LT(Distance(read.GetPixel(0, 0), Color::Black()), 0.02f);
}

// The first row from the top where a pillar far away shows.
int TopOfPillar(const Texture& t, Color background) {
    // Walks down the middle column from the top. As y grows upwards, a larger result means a
    // higher top.
    for (int y = t.height - 1; y >= 0; --y)
        if (Distance(t.GetPixel(t.width / 2, y), background) > 0.2f)
            return y;
    // No row differs from the background; callers must tell this apart from a real row.
    return -1;
}

TEST_F(ImageTest, WorldBendMovesFarGeometryDown) {
    Camera& camera = AddCamera({0, 2, -10}, {0, 2, 0});
    AddMesh(BoxMesh({2, 6, 2}), AddMaterial(Color::White(), "Unlit"), {0, 3, 30});
    const int straight = TopOfPillar(Render(), camera.backgroundColor);
    // The drop is the factor times the squared distance: 0.002 x 40 x 40 = 3.2. The value is
    // global and stays set until the next SetUp resets it.
    Shader::SetGlobalVector("_WorldBend", {0, -0.002f, 0, 0});  // 40 m away: 3.2 m lower
    const int bent = TopOfPillar(Render(), camera.backgroundColor);
    // Makes sure that the pillar was found in the straight picture, so the comparison below has a
    // real row to start from.
    ASSERT_GT(straight, 0);
    EXPECT_LT(bent, straight - 5);
    EXPECT_EQ(renderer.Stats().drawCalls, 1);
    // Culling still works under the bend: behind the camera is not drawn.
    AddMesh(BoxMesh(), AddMaterial(Color::White()), {0, 2, -30});
    // The added box has its own material and could not join the pillar's draw. If it were drawn,
    // the count would be 2.
    Render();
    EXPECT_EQ(renderer.Stats().drawCalls, 1);
}

TEST_F(ImageTest, OverlayDrawsAQuadOverTheScene) {
    AddCamera({0, 0, -4}, {0, 0, 0}, Color::Black());
    DrawList2D list;
    const Vector2 corners[4] = {{10, 10}, {40, 10}, {40, 30}, {10, 30}};
    const Vector2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    // Corners are in pixels from the bottom left, and a null texture means a plain colour. Packing
    // to 8 bits turns 0.5 into a nearby step of 1/255, well within the tolerance used below.
    list.AddQuad(corners, uvs, Color{1, 0.5f, 0, 1}.ToRgba8(), nullptr);
    const Texture t = Render(&list);
    const Color inside = t.GetPixel(25, 20);
    EXPECT_GT(inside.r, 0.95f);
    EXPECT_NEAR(inside.g, 0.5f, 0.05f);
    EXPECT_LT(Distance(t.GetPixel(50, 20), Color::Black()), 0.02f);  // right of the quad
    EXPECT_LT(Distance(t.GetPixel(25, 35), Color::Black()), 0.02f);  // above it: y grows upwards
}

// Panels and text interleaved: plain quads join the text's command and still draw their own colour
// (a transparent-alpha texel would hide them if they sampled the atlas).
TEST_F(ImageTest, PlainAndTexturedQuadsShareOneCommand) {
    AddCamera({0, 0, -4}, {0, 0, 0}, Color::Black());
    Texture coverage;
    coverage.Resize(1, 1);
    // With zero alpha, a plain quad that sampled this texel by mistake would vanish, and the red
    // and green checks would fail.
    coverage.SetPixel(0, 0, {1, 1, 1, 0});  // nothing covered
    DrawList2D list;
    const Vector2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    const Vector2 panel[4] = {{5, 10}, {25, 10}, {25, 30}, {5, 30}};
    const Vector2 glyph[4] = {{35, 10}, {55, 10}, {55, 30}, {35, 30}};
    const Vector2 second[4] = {{65, 10}, {85, 10}, {85, 30}, {65, 30}};
    list.AddQuad(panel, uvs, Color::Red().ToRgba8(), nullptr);
    list.AddQuad(glyph, uvs, Color::White().ToRgba8(), &coverage, true);
    list.AddQuad(second, uvs, Color::Green().ToRgba8(), nullptr);
    // The order is plain, textured, plain. A null texture must not split the list, or there would
    // be three commands here.
    ASSERT_EQ(list.commands.size(), 1u);
    const Texture t = Render(&list);
    EXPECT_GT(t.GetPixel(15, 20).r, 0.95f);
    EXPECT_LT(Distance(t.GetPixel(45, 20), Color::Black()), 0.02f);  // the uncovered glyph
    EXPECT_GT(t.GetPixel(75, 20).g, 0.95f);
    Texture other;
    other.Resize(1, 1);
    // Added after the picture was taken: only the number of commands is of interest, not how the
    // quad looks.
    list.AddQuad(glyph, uvs, Color::White().ToRgba8(), &other);
    EXPECT_EQ(list.commands.size(), 2u);  // another texture starts a command
}

TEST_F(ImageTest, OverlayAlphaTextureIsTintedAndClipped) {
    AddCamera({0, 0, -4}, {0, 0, 0}, Color::Black());
    Texture coverage;  // a font atlas: white, coverage in alpha
    coverage.Resize(1, 1);
    coverage.SetPixel(0, 0, {1, 1, 1, 0.5f});
    DrawList2D list;
    const Vector2 corners[4] = {{10, 50}, {80, 50}, {80, 80}, {10, 80}};
    const Vector2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    // The quad runs from x = 10 to 80 but the clip ends at 40. Pixel x = 20 is therefore drawn,
    // while x = 60 lies in the quad and must stay black.
    const Rect clip{0, 0, 40, Size};
    list.AddQuad(corners, uvs, Color{0, 1, 1, 1}.ToRgba8(), &coverage, true, &clip);
    const Texture t = Render(&list);
    const Color inside = t.GetPixel(20, 65);
    // Cyan times white, laid over black with the texel's alpha of 0.5, leaves 0.5 in green and
    // blue.
    EXPECT_NEAR(inside.g, 0.5f, 0.05f);
    EXPECT_NEAR(inside.b, 0.5f, 0.05f);
    EXPECT_LT(inside.r, 0.05f);
    EXPECT_LT(Distance(t.GetPixel(60, 65), Color::Black()), 0.02f);  // clipped away
}

TEST_F(ImageTest, DirectionalLightCastsASoftShadow) {
    AddCamera({0, 8, -8}, {0, 0, 0});
    Light& sun = AddSun({90, 0, 0});  // straight down
    sun.shadows = LightShadows::Soft;
    Mesh plane;
    Primitives::Plane(plane, 30, 30);
    Material& ground = AddMaterial(Color::White());
    AddMesh(plane, ground, {0, 0, 0});
    // The box hangs at a height of 2.5 to 3.5 m, so with the sun overhead its shadow covers about
    // 1 m to each side of the origin.
    AddMesh(BoxMesh({2, 1, 2}), ground, {0, 3, 0});
    const Texture t = Render();
    Camera* cam = Camera::All()[0];
    // The camera sees this point past the box: at the height of 2.5 m the line of sight is at z =
    // -2.7, while the box starts at z = -1. The second point has the same z and lies 3 m beyond
    // the edge of the shadow.
    const Vector3 under = cam->WorldToScreenPoint({0, 0, -0.3f});
    const Vector3 aside = cam->WorldToScreenPoint({4, 0, -0.3f});
    const Color shadowed = t.GetPixel(static_cast<int>(under.x), static_cast<int>(under.y));
    const Color lit = t.GetPixel(static_cast<int>(aside.x), static_cast<int>(aside.y));
    // Compares two spots on the same material, so the test does not depend on the exact brightness
    // of the light.
    EXPECT_LT(shadowed.r, lit.r - 0.3f);
    EXPECT_GT(renderer.Stats().shadowDrawCalls, 0);
}

// Both cameras cover the whole picture, so only the clear colour of the last one remains. The
// depths are then swapped around, since a single order could also come from the order of creation.
TEST_F(ImageTest, CamerasDrawInDepthOrder) {
    Camera& back = AddCamera({0, 0, -4}, {0, 0, 0}, {1, 0, 0, 1});
    Camera& front = AddCamera({0, 0, -4}, {0, 0, 0}, {0, 0, 1, 1});
    back.depth = 5;  // drawn last, so its clear colour wins
    front.depth = -1;
    EXPECT_GT(Render().GetPixel(5, 5).r, 0.95f);
    // Now below the other camera's -1, so this one is drawn first and blue covers its red.
    back.depth = -2;
    EXPECT_GT(Render().GetPixel(5, 5).b, 0.95f);
}

// Two boxes share a mesh and a material, and one of them gets a series of overrides. The draw
// count tells which overrides can travel with an instance and which need a draw of their own.
TEST_F(ImageTest, SharedMaterialAndPropertyBlockOverrides) {
    AddCamera({0, 0, -6}, {0, 0, 0}, Color::Black());
    Material& shared = AddMaterial({1, 0, 0, 1}, "Unlit");
    Mesh& box = BoxMesh();
    MeshRenderer& left = AddMesh(box, shared, {-1.2f, 0, 0});
    AddMesh(box, shared, {1.2f, 0, 0});
    const int lx = Size / 2 - 15, rx = Size / 2 + 15, y = Size / 2;
    MaterialPropertyBlock block;
    block.SetColor("_BaseColor", {0, 1, 0, 1});
    // The block is handed over again after each edit; the test does not rely on the renderer
    // following later changes to the local block.
    left.SetPropertyBlock(block);
    Texture t = Render();
    EXPECT_GT(t.GetPixel(lx, y).g, 0.9f);
    EXPECT_GT(t.GetPixel(rx, y).r, 0.9f);
    EXPECT_EQ(renderer.Stats().drawCalls, 1);  // a colour rides on the instance
    shared.SetMainColor({0, 0, 1, 1});         // every user of the shared material changes
    // Without its override the left box falls back to the shared material, which has just turned
    // blue.
    left.ClearPropertyBlock();
    t = Render();
    EXPECT_GT(t.GetPixel(lx, y).b, 0.9f);
    EXPECT_GT(t.GetPixel(rx, y).b, 0.9f);
    // "_FinalColor" paints a white overlay by its alpha.
    block.Clear();
    block.SetColor("_FinalColor", {1, 1, 1, 1});
    left.SetPropertyBlock(block);
    t = Render();
    // Green is what tells here: the blue box has none, while blue would be 1 with or without the
    // white overlay.
    EXPECT_GT(t.GetPixel(lx, y).g, 0.95f);
    EXPECT_GT(t.GetPixel(rx, y).b, 0.9f);
    EXPECT_EQ(renderer.Stats().drawCalls, 1);
    // A flash at rest (no alpha) changes nothing.
    block.SetColor("_FinalColor", {1, 1, 1, 0});
    left.SetPropertyBlock(block);
    t = Render();
    EXPECT_EQ(renderer.Stats().drawCalls, 1);
    EXPECT_GT(t.GetPixel(lx, y).b, 0.9f);
    // Any trace of the white overlay would raise green above that of the plain blue box.
    EXPECT_LT(t.GetPixel(lx, y).g, 0.1f);
    // Another tiling is the draw's state, not the instance's: that box draws on its own.
    block.Clear();
    block.SetVector("_BaseMap_ST", {2, 2, 0, 0});
    left.SetPropertyBlock(block);
    Render();
    // Breaking the batch is the expected price of a tiling override, so changing it per object
    // costs draw calls.
    EXPECT_EQ(renderer.Stats().drawCalls, 2);
}

TEST_F(ImageTest, TransparentMaterialBlendsWithWhatIsBehind) {
    AddCamera({0, 0, -4}, {0, 0, 0}, {0, 0, 1, 1});
    Material& glass = AddMaterial({1, 0, 0, 0.5f}, "Unlit");
    // The alpha of 0.5 in the colour does not by itself select blending; the test sets the blend
    // mode and the queue explicitly.
    glass.blend = BlendMode::Alpha;
    glass.renderQueue = 3000;
    AddMesh(BoxMesh({2, 2, 0.1f}), glass, {0, 0, 0});
    const Color c = Render().GetPixel(Size / 2, Size / 2);
    // One layer of half red over blue gives 0.5 of each. If the front and back faces were both
    // blended, red would come to 0.75.
    EXPECT_NEAR(c.r, 0.5f, 0.05f);
    EXPECT_NEAR(c.b, 0.5f, 0.05f);
}

// Objects of one mesh and material are one instanced draw, each at its own place and scale (the
// normals follow a non-uniform scale); a combined mesh is one draw per material.
TEST_F(ImageTest, SameMeshAndMaterialDrawAsOneInstancedDrawEachInPlace) {
    AddCamera({0, 0, -12}, {0, 0, 0}, Color::Black());
    AddSun({0, 0, 0});
    // Without ambient light, brightness comes from the sun alone, so a wrong normal would show as
    // a dark face.
    RenderSettings::ambientSkyColor = RenderSettings::ambientEquatorColor =
        RenderSettings::ambientGroundColor = Color::Black();
    Material& red = AddMaterial({1, 0, 0, 1});
    Material& blue = AddMaterial({0, 0, 1, 1});
    Mesh& box = BoxMesh({0.5f, 0.5f, 0.5f});
    std::vector<Mesh::CombineInstance> reds, blues;
    // Ten boxes, 1 m apart from x = -4.5 to 4.5, blue for even and red for odd numbers. Each also
    // goes into a list for the combined mesh, 2 m lower.
    for (int i = 0; i < 10; ++i) {
        const Vector3 p{static_cast<float>(i) - 4.5f, 1, 0};
        MeshRenderer& r = AddMesh(box, i % 2 ? red : blue, p, 1);
        // Box 4 is stretched in y only, the kind of scale that would tilt normals if they were
        // transformed like positions.
        r.GetTransform().SetLocalScale({1, i == 4 ? 3.0f : 1.0f, 1});
        (i % 2 ? reds : blues).push_back({&box, Matrix4x4::Translate(p - Vector3{0, 2, 0}), -1});
    }
    Camera& camera = *Camera::All()[0];
    // Shows the separate boxes on layer 1; the combined mesh comes later on layer 2, so both can
    // be counted alone.
    camera.cullingMask = 1u << 1;
    Texture t = Render();
    EXPECT_EQ(renderer.Stats().drawCalls, 2);
    EXPECT_EQ(renderer.Stats().triangles, 10 * 12);
    // Box 4 is probed at y = 1.6: stretched, it reaches up to 1.75, unstretched only to 1.25, so
    // the probe fails if its scale is lost.
    for (int i = 0; i < 10; ++i) {
        const Vector3 s =
            camera.WorldToScreenPoint({static_cast<float>(i) - 4.5f, i == 4 ? 1.6f : 1.0f, -0.3f});
        const Color c = t.GetPixel(static_cast<int>(s.x), static_cast<int>(s.y));
        EXPECT_GT(i % 2 ? c.r : c.b, 0.8f) << "box " << i;  // lit face on: the normals survived the scale
    }
    // Boxes 4 and 5 end at x = -0.25 and start at 0.25, so the background must show between them.
    const Vector3 gap = camera.WorldToScreenPoint({0, 1, -0.3f});
    EXPECT_LT(Distance(t.GetPixel(static_cast<int>(gap.x), static_cast<int>(gap.y)), Color::Black()), 0.05f);

    Mesh redPart, bluePart, combined;
    // Passing true merges the five boxes into one sub-mesh; the later call with false keeps one
    // sub-mesh for each of its two sources.
    redPart.CombineMeshes(reds, true);
    bluePart.CombineMeshes(blues, true);
    // One sub-mesh per material.
    combined.CombineMeshes({{&redPart, Matrix4x4::Identity(), -1}, {&bluePart, Matrix4x4::Identity(), -1}},
                           false);
    ASSERT_EQ(combined.subMeshes.size(), 2u);
    MeshRenderer& block = AddMesh(combined, red, {0, 0, 0}, 2);
    // Materials go with sub-meshes by index, so red must come first, as redPart did in the
    // combine.
    block.sharedMaterials = {&red, &blue};
    camera.cullingMask = 1u << 2;
    t = Render();
    EXPECT_EQ(renderer.Stats().drawCalls, 2);
    EXPECT_EQ(renderer.Stats().triangles, 10 * 12);
    // The lower copy of box 0, an even number and therefore blue. Swapped materials would make it
    // red.
    const Vector3 s = camera.WorldToScreenPoint({-4.5f, -1, -0.3f});
    EXPECT_GT(t.GetPixel(static_cast<int>(s.x), static_cast<int>(s.y)).b, 0.8f);
}

// Mixes instanced boxes, a soft shadow, particles and an overlay, then requires that a settled
// frame touches the heap neither while stepping nor while rendering.
TEST_F(ImageTest, WarmFrameAllocatesNothing) {
    AddCamera({0, 5, -10}, {0, 0, 0});
    AddSun({50, 30, 0}).shadows = LightShadows::Soft;
    Material& m = AddMaterial({0.8f, 0.8f, 0.8f, 1});
    Mesh& box = BoxMesh();
    for (int i = 0; i < 50; ++i)
        AddMesh(box, m, {static_cast<float>(i % 10) - 5, 0, static_cast<float>(i / 10)});
    SceneObject& fx = scene.CreateObject("Fx");
    fx.AddComponent<ParticleSystem>().rateOverTime = 50;
    fx.AddComponent<ParticleSystemRenderer>();
    DrawList2D overlay;
    const Vector2 corners[4] = {{10, 10}, {40, 10}, {40, 30}, {10, 30}};
    const Vector2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    overlay.AddQuad(corners, uvs, 0xFFFFFFFFu, nullptr);
    // 120 steps of 1/30 s are 4 s. Buffers that grow with the particle count must reach their
    // final size here, before the scope starts counting.
    for (int i = 0; i < 120; ++i) {  // particles reach their steady count
        scene.RunFrame(1.0f / 30);
        renderer.RenderFrame(scene, &overlay, Size, Size);
    }
    AllocScope scope;
    for (int i = 0; i < 10; ++i) {
        scene.RunFrame(1.0f / 30);
        renderer.RenderFrame(scene, &overlay, Size, Size);
    }
    EXPECT_EQ(scope.Allocations(), 0u);
    // A lower bound, because the particles and the overlay may add triangles to the 600 of the
    // boxes.
    EXPECT_GE(renderer.Stats().triangles, 50 * 12);  // every box drawn (as one instanced draw)
}

TEST_F(ImageTest, TextMeshDrawsGlyphsFromTheFontAtlas) {
    auto font = Font::Load("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", 32);
    // The test needs this font on the machine and stops here if it is missing, before the pointer
    // is used.
    ASSERT_NE(font, nullptr);
    AddCamera({0, 0, -3}, {0, 0, 0}, Color::Black());
    SceneObject& o = scene.CreateObject("Label");
    TextMesh& text = o.AddComponent<TextMesh>();
    // The component gets a plain pointer, so the local font must outlive the Render() call.
    text.font = font.get();
    text.text = "HH";
    text.anchor = TextAnchor::MiddleCenter;
    text.characterSize = 2.0f;
    text.color = {1, 1, 0, 1};
    const Texture t = Render();
    int lit = 0;
    for (int y = 0; y < Size; ++y)
        for (int x = 0; x < Size; ++x) {
            const Color c = t.GetPixel(x, y);
            // Counts yellow pixels only, the text colour on black; faint edge pixels fall below
            // 0.5 and are left out.
            if (c.r > 0.5f && c.g > 0.5f && c.b < 0.2f)
                ++lit;
        }
    EXPECT_GT(lit, 100);
    // Half the picture is 4608 pixels. The upper bound catches text that floods the view.
    EXPECT_LT(lit, Size * Size / 2);
    EXPECT_EQ(renderer.Stats().drawCalls, 1);
}

// Goes from one level to the other and back, so render targets must be rebuilt in both directions,
// between four samples and half size.
TEST_F(ImageTest, QualityLevelsSwitchWhileRunning) {
    AddCamera({0, 0, -4}, {0, 0, 0});
    AddSun({0, 0, 0});
    AddMesh(BoxMesh(), AddMaterial({0.9f, 0.1f, 0.1f, 1}), {0, 0, 0});
    QualitySettings sharp, cheap;
    sharp.msaaSamples = 4;
    cheap.renderScale = 0.5f;
    cheap.shadows = false;
    QualityLevels::Set({sharp, cheap});
    for (int level : {0, 1, 0}) {
        QualityLevels::SetCurrent(level);
        const Texture t = Render();
        // At a scale of 0.5 the scene is drawn at 48 x 48 and must still be delivered at 96 x 96,
        // so callers can keep using screen coordinates.
        ASSERT_EQ(t.width, Size) << "level " << level;  // the picture keeps the screen size
        EXPECT_GT(t.GetPixel(Size / 2, Size / 2).r, 0.7f) << "level " << level;
        EXPECT_LT(Distance(t.GetPixel(2, 2), {0.2f, 0.3f, 0.4f, 1}), 0.03f) << "level " << level;
    }
}

TEST_F(ImageTest, PointAndSpotLightsLightOnlyWhatTheyReach) {
    // A hair off the vertical: looking exactly straight down would be parallel to the up axis and
    // leave the camera's roll undefined.
    AddCamera({0, 10, -0.01f}, {0, 0, 0}, Color::Black());
    RenderSettings::ambientSkyColor = RenderSettings::ambientEquatorColor =
        RenderSettings::ambientGroundColor = Color::Black();
    Mesh plane;
    Primitives::Plane(plane, 12, 12, 6, 6);
    AddMesh(plane, AddMaterial(Color::White()), {0, 0, 0});
    SceneObject& bulb = scene.CreateObject("Bulb");
    bulb.GetTransform().SetPosition({-2.5f, 1, 0});
    Light& point = bulb.AddComponent<Light>();
    point.type = LightType::Point;
    point.color = {1, 0, 0, 1};
    point.intensity = 2;
    // The bulb hangs 1 m above the floor. The last probe is 3.5 m to the side of it, about 3.6 m
    // away and so out of range.
    point.range = 2.5f;
    SceneObject& lamp = scene.CreateObject("Lamp");
    lamp.GetTransform().SetPosition({2.5f, 3, 0});
    lamp.GetTransform().SetEulerAngles({90, 0, 0});  // pointing down
    Light& spot = lamp.AddComponent<Light>();
    spot.type = LightType::Spot;
    spot.color = {0, 0, 1, 1};
    spot.intensity = 2;
    spot.range = 10;
    // The probe at z = 2.5 is 2.5 m to the side and 3 m below the lamp, about 40 degrees off its
    // axis and so outside the cone.
    spot.spotAngle = 30;
    const Texture t = Render();
    Camera& cam = *Camera::All()[0];
    // Reads the picture at the place where a point of the world appears, which ties the probes to
    // floor positions instead of pixel numbers.
    auto at = [&](Vector3 w) {
        const Vector3 s = cam.WorldToScreenPoint(w);
        return t.GetPixel(static_cast<int>(s.x), static_cast<int>(s.y));
    };
    EXPECT_GT(at({-2.5f, 0, 0}).r, 0.5f);  // under the bulb
    // No blue under the bulb: the lamp's cone must not reach over to the other side.
    EXPECT_LT(at({-2.5f, 0, 0}).b, 0.05f);
    EXPECT_GT(at({2.5f, 0, 0}).b, 0.5f);                              // inside the cone
    EXPECT_LT(Distance(at({2.5f, 0, 2.5f}), Color::Black()), 0.05f);  // outside the cone and the bulb's range
    EXPECT_LT(Distance(at({-2.5f, 0, 3.5f}), Color::Black()), 0.05f);
}

TEST_F(ImageTest, SpriteShowsItsTextureFlippedOnRequest) {
    AddCamera({0, 0, -5}, {0, 0, 0}, Color::Black());
    Texture texture;
    texture.Resize(2, 1);
    // Point filtering keeps the two texels apart; smoothing would mix red and blue around the
    // middle of the sprite.
    texture.filter = FilterMode::Point;
    texture.SetPixel(0, 0, {1, 0, 0, 1});  // left red, right blue
    texture.SetPixel(1, 0, {0, 0, 1, 1});
    Sprite sprite;
    sprite.texture = &texture;
    sprite.rect = {0, 0, 2, 1};
    sprite.pixelsPerUnit = 1;  // 2 m x 1 m
    SpriteRenderer& sr = scene.CreateObject("Sprite").AddComponent<SpriteRenderer>();
    sr.sprite = &sprite;
    // Columns 40 and 56, one on each side of the middle, so each falls on a different texel.
    const int y = Size / 2, left = Size / 2 - 8, right = Size / 2 + 8;
    Texture t = Render();
    EXPECT_GT(t.GetPixel(left, y).r, 0.9f);
    EXPECT_GT(t.GetPixel(right, y).b, 0.9f);
    // Mirrors the picture without moving the sprite: the same two pixels must swap their colours.
    sr.flipX = true;
    t = Render();
    EXPECT_GT(t.GetPixel(left, y).b, 0.9f);
    EXPECT_GT(t.GetPixel(right, y).r, 0.9f);
}

TEST_F(ImageTest, LineRendererDrawsAColouredRibbon) {
    AddCamera({0, 0, -5}, {0, 0, 0}, Color::Black());
    LineRenderer& line = scene.CreateObject("Line").AddComponent<LineRenderer>();
    line.positions = {{-2, 0, 0}, {2, 0, 0}};
    // Equal widths and colours at both ends make the ribbon uniform, so the middle can be checked
    // without working out a blend.
    line.startWidth = line.endWidth = 0.3f;
    line.startColor = line.endColor = {0, 1, 0, 1};
    const Texture t = Render();
    EXPECT_GT(t.GetPixel(Size / 2, Size / 2).g, 0.9f);
    // Twenty rows above the middle is clear of the ribbon, which shows that its width stays
    // limited.
    EXPECT_LT(Distance(t.GetPixel(Size / 2, Size / 2 + 20), Color::Black()), 0.02f);
}

}  // namespace
}  // namespace Engine::Testing
