/*
 * Builds the showcase's screen overlay once, then refreshes it each frame from the driver's
 * status. Create lays out the objects through the small helpers and keeps pointers to the parts
 * that change; Update works through those pointers and returns early while driver is null.
 * Distance, block count and bar fill are compared with the last shown value and rewritten on a
 * change, while the hint and banner are animated every frame. The driver is held by address, so it
 * must outlive the component.
 */
#include "apps/game/showcase_hud.h"

#include <cmath>
#include <cstdio>

#include "apps/game/showcase_car.h"
#include "apps/game/showcase_track.h"
#include "engine/core/mathf.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/resources/resources.h"
#include "engine/text/font.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/sprites.h"
#include "engine/ui/text.h"

namespace Tolvar {

using namespace Engine;

namespace {

// Tries the bold face first and falls back to the regular one, so labels still have a font when
// the content ships without bold.
Font* BoldFont() {
    if (Font* f = Resources::Load<Font>("Fonts/DejaVuSans-Bold"))
        return f;
    return Resources::Load<Font>("Fonts/DejaVuSans");
}

// An element anchored at one point of its parent (anchor and pivot alike).
SceneObject& Element(Scene& scene, const char* name, Transform& parent, Vector2 anchor, Vector2 position,
                     Vector2 size) {
    SceneObject& o = scene.CreateObject(name, &parent);
    RectTransform& r = RectTransform::Of(o);
    r.SetAnchors(anchor, anchor);
    r.SetPivot(anchor);
    r.SetAnchoredPosition(position);
    r.SetSizeDelta(size);
    return o;
}

// Slicing is used only when the sprite was found; a missing sprite leaves a Simple image. Raycasts
// are off so the picture does not take touches meant for what lies behind it.
Image& Picture(SceneObject& o, const char* sprite, bool sliced) {
    Image& image = o.AddComponent<Image>();
    image.sprite = Sprites::Find(sprite);
    image.type = sliced && image.sprite ? ImageType::Sliced : ImageType::Simple;
    image.raycastTarget = false;
    return image;
}

// Text with a soft drop shadow under it (a darker copy a few units down).
Text& Label(Scene& scene, const char* name, Transform& parent, Vector2 anchor, Vector2 position, Vector2 size,
            float fontSize, Text** shadowOut = nullptr) {
    // The holder takes the anchor and position, and the two texts are centred in it at the same
    // size. The shadow is made first, which puts it at child 0; Create relies on that index when
    // it fills in the fixed texts.
    SceneObject& holder = Element(scene, name, parent, anchor, position, size);
    Font* font = BoldFont();
    Text* made[2] = {};
    for (int i = 0; i < 2; ++i) {
        SceneObject& o = Element(scene, i == 0 ? "shadow" : "text", holder.GetTransform(), {0.5f, 0.5f},
                                 i == 0 ? Vector2{0, -5} : Vector2{}, size);
        Text& t = o.AddComponent<Text>();
        t.font = font;
        t.fontSize = fontSize;
        t.alignment = TextAnchor::MiddleCenter;
        t.wrap = false;
        t.color = i == 0 ? Color{0.1f, 0.14f, 0.25f, 0.45f} : Color::White();
        made[i] = &t;
    }
    if (shadowOut)
        *shadowOut = made[0];
    return *made[1];
}

void SetBoth(Text& text, Text* shadow, const char* value) {
    text.SetText(value);
    if (shadow)
        shadow->SetText(value);
}

}  // namespace

ShowcaseHud& ShowcaseHud::Create(SceneObject& canvasObject, const ShowcaseDriver& driver) {
    Sprites::RegisterFolder("Sprites");
    Scene& scene = canvasObject.GetScene();
    if (!canvasObject.GetComponent<Canvas>())
        canvasObject.AddComponent<Canvas>();
    // One layer of the canvas, over the whole screen.
    SceneObject& layer = scene.CreateObject("Showcase HUD", &canvasObject.GetTransform());
    RectTransform::Of(layer).StretchToParent();
    Transform& root = layer.GetTransform();
    ShowcaseHud& hud = layer.AddComponent<ShowcaseHud>();
    hud.driver = &driver;

    // Top: the distance in a dark pill, the track's progress bar under it.
    SceneObject& pill = Element(scene, "Distance", root, {0.5f, 1}, {0, -56}, {440, 140});
    Picture(pill, "PanelDark", true).color = {1, 1, 1, 0.9f};
    hud.distance = &Label(scene, "Metres", pill.GetTransform(), {0.5f, 0.5f}, {0, 4}, {420, 120}, 78,
                          &hud.distanceShadow);

    SceneObject& bar = Element(scene, "Progress", root, {0.5f, 1}, {0, -222}, {760, 64});
    Picture(bar, "BarFrame", true);
    hud.fill = &Element(scene, "Fill", bar.GetTransform(), {0, 0}, {}, {});
    RectTransform& fillRect = RectTransform::Of(*hud.fill);
    // Both anchors sit on the left edge, so the bar starts with no width: the left and right
    // offsets are both 10. Update later moves the right anchor, and the 10-unit offsets keep the
    // fill inside the frame.
    fillRect.SetAnchors({0, 0}, {0, 1});
    fillRect.SetPivot({0, 0.5f});
    fillRect.SetOffsetMin({10, 10});
    fillRect.SetOffsetMax({10, -10});
    Picture(*hud.fill, "BarFillGold", true);
    Text* blocksShadow = nullptr;
    hud.blocks =
        &Label(scene, "Blocks", bar.GetTransform(), {0.5f, 0}, {0, -62}, {760, 60}, 40, &blocksShadow);
    hud.blocksShadow = blocksShadow;
    blocksShadow->color = {0.1f, 0.14f, 0.25f, 0.7f};

    // Bottom: the hint, until the first touch.
    SceneObject& hintObject = Element(scene, "Hint", root, {0.5f, 0}, {0, 60}, {900, 400});
    hud.hint = &hintObject.AddComponent<CanvasGroup>();
    hud.hint->blocksRaycasts = false;
    SceneObject& handObject =
        Element(scene, "Hand", hintObject.GetTransform(), {0.5f, 1}, {150, -20}, {190, 190});
    Picture(handObject, "Hand", false).preserveAspect = true;
    hud.hand = &handObject.GetTransform();
    SceneObject& plate = Element(scene, "Plate", hintObject.GetTransform(), {0.5f, 0}, {0, 20}, {640, 140});
    Picture(plate, "PanelDark", true).color = {1, 1, 1, 0.8f};
    Text& hintText = Label(scene, "Text", plate.GetTransform(), {0.5f, 0.5f}, {0, 4}, {620, 110}, 64);
    hintText.SetText("Hold to drive");
    // Label was not asked for the shadow here, so it is reached through the tree: the text's
    // parent is the holder, and the holder's child 0 is the shadow.
    if (Text* shadow = hintText.Object().GetTransform().Parent()->GetChild(0)->Object().GetComponent<Text>())
        shadow->SetText("Hold to drive");

    // Middle: the banner at the factory.
    SceneObject& bannerObject = Element(scene, "Banner", root, {0.5f, 0.5f}, {0, 440}, {760, 200});
    hud.banner = &bannerObject.AddComponent<CanvasGroup>();
    hud.banner->alpha = 0;
    hud.banner->blocksRaycasts = false;
    // The panel is a child of the group so that Update can scale it for the pop while the fade is
    // set on the parent.
    SceneObject& bannerPanel =
        Element(scene, "Panel", bannerObject.GetTransform(), {0.5f, 0.5f}, {}, {760, 200});
    Picture(bannerPanel, "ButtonGreen", true);
    hud.bannerPanel = &bannerPanel.GetTransform();
    Text& bannerText = Label(scene, "Text", bannerPanel.GetTransform(), {0.5f, 0.5f}, {0, 6}, {740, 170}, 92);
    bannerText.SetText("Delivered!");
    if (Text* shadow =
            bannerText.Object().GetTransform().Parent()->GetChild(0)->Object().GetComponent<Text>())
        shadow->SetText("Delivered!");
    return hud;
}

void ShowcaseHud::Update() {
    if (!driver)
        return;
    const DriveStatus& s = driver->Status();
    const float dt = Time::DeltaTime();
    char buffer[48];

    const int metres = static_cast<int>(s.odometer);
    // The text is formatted again only when the whole metre changes. shownMetres starts at -1, so
    // the first update writes "0 m" even for a car that has not moved.
    if (metres != shownMetres) {
        shownMetres = metres;
        std::snprintf(buffer, sizeof buffer, "%d m", metres);
        SetBoth(*distance, distanceShadow, buffer);
    }
    const int total = static_cast<int>(driver->Track().Blocks().size());
    if (s.blocksPassed != shownBlocks) {
        shownBlocks = s.blocksPassed;
        // The number shown is the block being driven, hence the +1. With 12 blocks, 11 passed
        // gives "block 12 of 12", and the cap keeps 12 passed at the same text.
        std::snprintf(buffer, sizeof buffer, "block %d of %d", std::min(s.blocksPassed + 1, total), total);
        SetBoth(*blocks, blocksShadow, buffer);
    }
    const float length = driver->Track().Length();
    const float share = length > 0 ? Mathf::Clamp01(s.progress / length) : 0.0f;
    // Steps of up to a thousandth of the track, under one unit of the 760-unit bar, are skipped to
    // avoid laying out the fill each frame. The initial -1 forces the first write.
    if (std::fabs(share - shownFill) > 1e-3f) {
        shownFill = share;
        // The right anchor carries the share, so the fill follows the bar's width. At 0.5 the
        // anchors span 380 units and the two 10-unit insets leave 360.
        RectTransform& r = RectTransform::Of(*fill);
        r.SetAnchorMax({share, 1});
        r.SetOffsetMax({share > 0.02f ? -10.0f : 30.0f, -10});
    }

    // The hint breathes until the first touch, then fades away.
    hintAlpha = s.touched ? Mathf::MoveTowards(hintAlpha, 0, dt * 2.5f) : 1.0f;
    // At 2.5 per second the fade takes 0.4 s. An untouched status puts the alpha straight back to
    // 1, so the hint returns after a reset.
    hint->alpha = hintAlpha;
    // The scale swings between 0.92 and 1.08, about once every 1.26 s.
    const float pulse = 1.0f + 0.08f * std::sin(static_cast<float>(Time::TimeSinceStart()) * 5.0f);
    hand->SetLocalScale({pulse, pulse, 1});

    // The banner pops in at the finish and goes when the car restarts.
    bannerTime = s.finished ? bannerTime + dt : 0.0f;
    // Full opacity is reached 0.25 s after the finish.
    banner->alpha = s.finished ? Mathf::Clamp01(bannerTime * 4) : 0.0f;
    // A damped swing: it begins near 1.25, dips just below 1 (about 0.99 at 0.25 s) and settles at
    // 1.
    const float pop =
        s.finished ? 1.0f + 0.25f * std::exp(-bannerTime * 6) * std::cos(bannerTime * 18) : 1.0f;
    bannerPanel->SetLocalScale({pop, pop, 1});
}

}  // namespace Tolvar
