// An interface drawn by the real renderer offscreen, checked pixel by pixel; the picture is
// also written to the build folder (ui_render.png) for a look.
#include <gtest/gtest.h>

#include "engine/core/input.h"
#include "engine/core/scene.h"
#include "engine/platform/platform.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"

using namespace Engine;

namespace {

constexpr int W = 270, H = 480;

SceneObject& Element(Scene& scene, Transform& parent, Vector2 aMin, Vector2 aMax, Vector2 pos, Vector2 size) {
    SceneObject& o = scene.CreateObject("e", &parent);
    RectTransform& rt = RectTransform::Of(o);
    rt.SetAnchors(aMin, aMax);
    rt.SetAnchoredPosition(pos);
    rt.SetSizeDelta(size);
    return o;
}

float Distance(Color a, Color b) {
    return std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b);
}

}  // namespace

TEST(UiRender, PanelsSlicedButtonRadialFillAndTextReachThePicture) {
    Platform platform;
    PlatformOptions options;
    options.width = W;
    options.height = H;
    ASSERT_TRUE(platform.Create(options, PlatformMode::Offscreen)) << platform.Error();
    RenderSystem renderer;
    ASSERT_TRUE(renderer.Initialize(true)) << renderer.Error();
    RegisterRenderKinds();
    Screen::SetSize(W, H);  // canvas scale 0.25

    Scene scene;
    SceneObject& cam = scene.CreateObject("Camera");
    cam.AddComponent<Camera>().backgroundColor = {0.1f, 0.1f, 0.15f, 1};

    // A button sprite: white face, dark 8-pixel frame.
    Texture buttonTexture;
    buttonTexture.Resize(32, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const bool frame = x < 8 || y < 8 || x >= 24 || y >= 24;
            buttonTexture.SetPixel(x, y, frame ? Color{0.1f, 0.1f, 0.1f, 1} : Color::White());
        }
    buttonTexture.filter = FilterMode::Point;
    Sprite button;
    button.texture = &buttonTexture;
    button.rect = {0, 0, 32, 32};
    button.border = {8, 8, 8, 8};

    SceneObject& canvasObject = scene.CreateObject("Canvas");
    canvasObject.AddComponent<Canvas>();
    Transform& root = canvasObject.GetTransform();

    Image& top = Element(scene, root, {0, 1}, {1, 1}, {0, -150}, {0, 300}).AddComponent<Image>();
    top.color = {0.9f, 0.3f, 0.2f, 1};

    Image& sliced =
        Element(scene, root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {800, 240}).AddComponent<Image>();
    sliced.sprite = &button;
    sliced.type = ImageType::Sliced;
    sliced.pixelsPerUnitMultiplier = 0.25f;  // 32-pixel frames on the canvas: 8 screen pixels
    sliced.color = {0.3f, 0.6f, 1.0f, 1};

    SceneObject& labelObject = Element(scene, sliced.Object().GetTransform(), {0, 0}, {1, 1}, {}, {});
    Text& label = labelObject.AddComponent<Text>();
    label.SetText("PLAY");
    label.fontSize = 140;
    label.alignment = TextAnchor::MiddleCenter;
    label.color = {1, 1, 0.2f, 1};

    Image& radial = Element(scene, root, {0.5f, 0}, {0.5f, 0}, {0, 400}, {400, 400}).AddComponent<Image>();
    radial.type = ImageType::Filled;
    radial.fillMethod = FillMethod::Radial360;
    radial.SetFillAmount(0.75f);
    radial.color = {0.2f, 0.9f, 0.3f, 1};

    // Small print (16 screen pixels) over the header.
    SceneObject& small = Element(scene, top.Object().GetTransform(), {0, 0}, {1, 1}, {}, {-40, -40});
    Text& caption = small.AddComponent<Text>();
    caption.SetText("Level 12 \xE2\x80\x94 1,234 coins\nwrapped text, two lines");
    caption.fontSize = 64;
    caption.alignment = TextAnchor::MiddleCenter;

    UiSystem ui;
    renderer.RenderFrame(scene, &ui.Build(), W, H);
    Texture picture;
    ASSERT_TRUE(renderer.CaptureFrame(picture));
    WritePngFile(std::string(TOLVAR_BINARY_DIR) + "/ui_render.png", picture);

    // Header panel across the top 75 pixels, with white small print in its middle.
    EXPECT_LT(Distance(picture.GetPixel(6, H - 6), top.color), 0.05f);
    int white = 0;
    for (int y = H - 70; y < H - 5; ++y)
        for (int x = 20; x < 250; ++x) white += Distance(picture.GetPixel(x, y), Color::White()) < 0.3f;
    EXPECT_GT(white, 150);
    // The button: frame dark near its edge, face tinted blue away from the label.
    const int bx0 = 135 - 100, by0 = 240 - 30;
    EXPECT_LT(Distance(picture.GetPixel(bx0 + 3, by0 + 30), {0.03f, 0.06f, 0.1f, 1}), 0.1f);
    EXPECT_LT(Distance(picture.GetPixel(bx0 + 14, by0 + 30), sliced.color), 0.06f);
    // The label: some yellow pixels around the centre.
    int yellow = 0;
    for (int y = 225; y < 255; ++y)
        for (int x = 95; x < 175; ++x) yellow += Distance(picture.GetPixel(x, y), label.color) < 0.4f;
    EXPECT_GT(yellow, 40);
    // Radial fill from the bottom, clockwise, three quarters: the right-bottom quarter is empty.
    const int cx = 135, cy = 100;
    EXPECT_LT(Distance(picture.GetPixel(cx - 30, cy - 30), radial.color), 0.05f);  // bottom-left: filled
    EXPECT_LT(Distance(picture.GetPixel(cx + 30, cy + 30), radial.color), 0.05f);  // top-right: filled
    EXPECT_LT(Distance(picture.GetPixel(cx + 30, cy - 30), {0.1f, 0.1f, 0.15f, 1}),
              0.05f);  // bottom-right: empty
}
