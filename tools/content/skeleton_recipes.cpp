/*
 * Paints the parts of five small skeletons with signed-distance shapes and keys their animations
 * on a SkeletonRig. Each Rig function works in the same order: parts, bones, slots, then
 * timelines. That order matters, because a slot must name a painted part and an alpha timeline
 * takes its RGB from the slot already declared. Canvas coordinates grow downward while bone and
 * slot offsets grow upward. Effects that appear during an animation start from slots whose set-up
 * alpha is 0.
 */
#include "tools/content/skeleton_recipes.h"

#include <cmath>

#include "tools/content/mesh_builder.h"
#include "tools/content/sprite_icons.h"

namespace Tolvar::Tools {

using Engine::Color;
using Engine::Vector2;
using namespace Shapes;

namespace {

// Multiplies the alpha already there instead of replacing it. With 0 it makes a hidden set-up
// colour that still carries the RGB which SkeletonRig::Alpha reads back.
Color WithAlpha(Color c, float a) {
    return {c.r, c.g, c.b, c.a * a};
}

// A four-pointed glint with a soft glow at its heart.
SpriteCanvas Glint(int size, Color color) {
    SpriteCanvas cv(size, size);
    const Vector2 c{size * 0.5f, size * 0.5f};
    const float outer = size * 0.46f, inner = size * 0.09f;
    std::vector<Vector2> points;
    // Eight points 45 degrees apart alternate between the two radii, starting with a long one at
    // angle 0, so the four tips lie on the axes. At size 64 the radii are 29.44 and 5.76.
    for (int i = 0; i < 8; ++i) {
        const float a = i * 3.14159265f / 4, r = i % 2 == 0 ? outer : inner;
        points.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
    }
    cv.FillSoft(Circle(c, size * 0.16f), WithAlpha(color, 0.6f), size * 0.12f);
    cv.Fill(Polygon(points, size * 0.01f), color);
    cv.Fill(Circle(c, size * 0.07f), Color::White());
    return cv;
}

// Radius and softness are in pixels and don't follow `size`, so a larger canvas needs them raised
// by hand. The callers keep their sum below half the canvas, for instance 30 + 40 = 70 against 80
// for the badge's glow.
SpriteCanvas SoftDisc(int size, float radius, float softness, Color color) {
    SpriteCanvas cv(size, size);
    cv.FillSoft(Circle({size * 0.5f, size * 0.5f}, radius), color, softness);
    return cv;
}

// The gloved hand on a 200 x 250 canvas; the pad of the index finger sits at (70, 16).
SpriteCanvas GlovedHand(const SkeletonLook& look) {
    SpriteCanvas cv(200, 250);
    // Finger, palm, three knuckles and thumb merge into one shape before anything is drawn, so the
    // outline runs round the whole hand and not round its pieces.
    Sdf hand = Capsule({70, 30}, {70, 130}, 21);
    hand = Union(hand, RoundedRect({108, 170}, {56, 50}, 30));
    hand = Union(hand, Circle({106, 128}, 21));
    hand = Union(hand, Circle({133, 134}, 20));
    hand = Union(hand, Circle({156, 146}, 18));
    hand = Union(hand, Capsule({66, 175}, {40, 132}, 17));
    const Sdf cuff = RoundedRect({112, 226}, {52, 16}, 10);
    const Sdf all = Union(hand, cuff);
    // Layers go from back to front: shadow, outline, then the fills. The outline is the full
    // silhouette grown by 5 pixels, and the fills cover all of it but that rim, so they have to
    // come later.
    cv.FillSoft(Offset(Grow(all, 5), {7, 9}), Color{0.03f, 0.05f, 0.12f, 0.28f}, 7);
    cv.Fill(Grow(all, 5), look.outline);
    cv.FillGradient(hand, look.color, Shade(look.color, 0.88f), 10, 220);
    // The folded fingers' creases and the thumb's line, in the outline's ink, thin.
    const Color crease = WithAlpha(look.outline, 0.55f);
    // The creases sit where neighbouring knuckles meet: between centres 106 and 133 the middle is
    // 119.5, and between 133 and 156 it is 144.5.
    cv.Fill(Capsule({120, 116}, {120, 134}, 2.0f), crease);
    cv.Fill(Capsule({145, 126}, {145, 142}, 2.0f), crease);
    cv.Fill(Arc({64, 150}, 26, 4, 300, 350), crease);
    // A highlight down the finger, and the cuff in the accent's blue-grey.
    cv.Fill(Capsule({62, 40}, {62, 110}, 5), Color{1, 1, 1, 0.55f});
    cv.FillGradient(cuff, Color{0.36f, 0.62f, 1.0f, 1}, Color{0.22f, 0.45f, 0.9f, 1}, 210, 242);
    return cv;
}

SpriteCanvas Ring(int size, float width, Color color) {
    SpriteCanvas cv(size, size);
    // Pulling the radius in by the stroke's width keeps the ring on its canvas: size 150 and width
    // 7 give a radius of 75 - 7 = 68.
    cv.Fill(Arc({size * 0.5f, size * 0.5f}, size * 0.5f - width, width, 0, 360), color);
    return cv;
}

// One tap or hold: the hand comes down from `lift` onto its tip at `press`, ripples spread.
struct HandMotion {
    // Times in seconds. The keys built from them must stay in order or SkeletonRig throws: press
    // at least 0.02, release at least 0.05 after press, and duration no earlier than the hand's
    // return, which is up to 0.35 after release.
    float press, release, duration;
    Vector2 lift;
    float tilt;
};

void KeyHand(SkeletonRig& rig, const std::string& name, const HandMotion& m, bool secondRipple) {
    // A slow press also gets a slow return. The hold (press 0.35, release 1.45) is back at 1.80,
    // the tap (0.22, 0.3) at 0.53, both before their durations of 2.0 and 1.2.
    const float down = m.press, up = m.release, back = m.release + (m.press > 0.3f ? 0.35f : 0.23f);
    // The hand starts and ends at `lift`, so a loop closes without a jump. Two neighbouring keys
    // of equal value make the pauses: on the glass from `down` to `up`, and in the air from `back`
    // to the end.
    rig.Translate(name, "hand",
                  {{0, m.lift.x, m.lift.y},
                   {down, 0, 0, Curve::InOutSine},
                   {up, 0, 0},
                   {back, m.lift.x, m.lift.y, Curve::InOutSine},
                   {m.duration, m.lift.x, m.lift.y}});
    rig.Scale(
        name, "hand",
        {{0, 1, 1}, {down, 0.9f, 0.9f, Curve::InOutSine}, {up, 0.9f, 0.9f}, {back, 1, 1, Curve::InOutSine}});
    // Rotation has one value, but a Key lists y before its curve, so the 0 in third place is there
    // to reach the curve. The alpha keys do the same.
    rig.Rotate(name, "hand",
               {{0, m.tilt}, {down, 0, 0, Curve::InOutSine}, {up, 0}, {back, m.tilt, 0, Curve::InOutSine}});
    // The zero key just before contact keeps the dot hidden through the approach; without it the
    // alpha would climb slowly from time 0.
    rig.Alpha(
        name, "dot",
        {{0, 0}, {down - 0.02f, 0}, {down + 0.05f, 0.8f}, {up, 0.8f}, {up + 0.15f, 0, 0, Curve::OutQuad}});
    rig.Scale(name, "dot", {{down - 0.02f, 0.5f, 0.5f}, {down + 0.15f, 1, 1, Curve::OutBack}});
    // A ripple jumps to 0.9 alpha within 0.01 s, then widens and fades over 0.7 s. In the hold,
    // ring1 runs from 0.35 to 1.05 and ring2 from 0.80 to 1.50, so the two overlap.
    auto ripple = [&](const std::string& slot, float from) {
        rig.Alpha(name, slot, {{0, 0}, {from, 0}, {from + 0.01f, 0.9f}, {from + 0.7f, 0, 0, Curve::OutQuad}});
        rig.Scale(name, slot, {{from, 0.35f, 0.35f}, {from + 0.7f, 1.35f, 1.35f, Curve::OutQuad}});
    };
    ripple("ring1", down);
    if (secondRipple)
        ripple("ring2", down + 0.45f);
    else
        rig.Alpha(name, "ring2", {{0, 0}});
    // The event shares its time with the hand's landing and the first ripple, so all three move
    // together when `press` changes.
    rig.Fire(name, "Press", down);
    rig.Duration(name, m.duration);
}

// The finger resting on the glass lifts off (the brake hint): the press mark fades as it rises.
void KeyLift(SkeletonRig& rig, const std::string& name) {
    // The pose at 0 and at 2.0 is the pressed pose of KeyHand, offset 0 and scale 0.9, so the lift
    // loops cleanly and matches a hand already on the glass. The hand is up from 0.95 to 1.6. No
    // event is fired here.
    const float lift = 0.6f, up = 0.95f, down = 1.6f, duration = 2.0f;
    rig.Translate(name, "hand",
                  {{0, 0, 0},
                   {lift, 0, 0},
                   {up, 40, 60, Curve::OutCubic},
                   {down, 40, 60},
                   {duration, 0, 0, Curve::InOutSine}});
    rig.Scale(name, "hand",
              {{0, 0.9f, 0.9f},
               {lift, 0.9f, 0.9f},
               {up, 1.05f, 1.05f, Curve::OutCubic},
               {down, 1.05f, 1.05f},
               {duration, 0.9f, 0.9f, Curve::InOutSine}});
    rig.Rotate(
        name, "hand",
        {{0, 0}, {lift, 0}, {up, -12, 0, Curve::OutCubic}, {down, -12}, {duration, 0, 0, Curve::InOutSine}});
    // The mark is gone at 0.85 and stays hidden until 1.95, then returns in the last 0.05 s as the
    // finger lands.
    rig.Alpha(name, "dot",
              {{0, 0.8f},
               {lift, 0.8f},
               {lift + 0.25f, 0, 0, Curve::OutQuad},
               {duration - 0.05f, 0},
               {duration, 0.8f}});
    // The dot regrows from 0.6 to 1 while it is invisible, so it is back at full size before its
    // alpha returns.
    rig.Scale(
        name, "dot",
        {{0, 1, 1}, {lift, 1, 1}, {lift + 0.25f, 0.6f, 0.6f, Curve::OutQuad}, {duration - 0.05f, 1, 1}});
    rig.Alpha(name, "ring1", {{0, 0}, {lift, 0}, {lift + 0.01f, 0.9f}, {lift + 0.7f, 0, 0, Curve::OutQuad}});
    // This ring starts at full size and widens to 1.6, where the press ripples start at 0.35: it
    // spreads from the mark's edge, not from the fingertip.
    rig.Scale(name, "ring1", {{lift, 1, 1}, {lift + 0.7f, 1.6f, 1.6f, Curve::OutQuad}});
    rig.Alpha(name, "ring2", {{0, 0}});
    rig.Duration(name, duration);
}

// The monster truck's body on a 320 x 150 canvas, seen from its right side (facing right): a
// lifted chassis, the body with its cab and window, a roll bar; its wheels are parts of their own.
SpriteCanvas TruckBody(const SkeletonLook& look) {
    SpriteCanvas cv(320, 150);
    const Sdf chassis = RoundedRect({160, 122}, {120, 10}, 6);
    Sdf body = RoundedRect({160, 92}, {150, 26}, 14);
    body = Union(body, RoundedRect({188, 52}, {62, 30}, 16));
    const Sdf window = RoundedRect({200, 50}, {38, 18}, 9);
    // The roll bar's far end, x = 126, is the cab's left edge (188 - 62). The body is filled after
    // the bar and so covers its foot at y = 66.
    const Sdf bar = Union(Capsule({70, 66}, {96, 30}, 5), Capsule({96, 30}, {126, 30}, 5));
    const Sdf all = Union(Union(body, chassis), bar);
    cv.FillSoft(Offset(Grow(all, 5), {5, 7}), Color{0.03f, 0.05f, 0.12f, 0.28f}, 6);
    cv.Fill(Grow(all, 5), look.outline);
    cv.Fill(chassis, Shade(look.outline, 1.6f));
    cv.Fill(bar, Shade(look.outline, 1.8f));
    cv.FillGradient(body, look.color, Shade(look.color, 0.8f), 20, 118);
    // The gradient's ends are the window's own top and bottom, 50 - 18 = 32 and 50 + 18 = 68. Move
    // them along with the rectangle.
    cv.FillGradient(window, Color{0.75f, 0.92f, 1, 1}, Color{0.5f, 0.78f, 0.95f, 1}, 32, 68);
    cv.Fill(Capsule({30, 80}, {120, 80}, 4), Color{1, 1, 1, 0.45f});
    cv.Fill(Circle({296, 86}, 8), look.accent);
    return cv;
}

// A big tyre with a rim in the accent colour and notches in its tread, so its turning shows.
SpriteCanvas TruckWheel(const SkeletonLook& look, int size) {
    SpriteCanvas cv(size, size);
    const Vector2 c{size * 0.5f, size * 0.5f};
    const float r = size * 0.47f;
    cv.Fill(Circle(c, r), look.outline);
    cv.Fill(Circle(c, r * 0.9f), Shade(look.outline, 1.35f));
    // Twelve notches, 30 degrees apart, run from 0.78 to 0.95 of the radius, across the 0.9 edge
    // where the tyre's face meets its dark rim. Together with the five spokes below, the pattern
    // repeats only after a full turn, so the spin stays readable.
    for (int i = 0; i < 12; ++i) {
        const float a = i * 3.14159265f / 6;
        const Vector2 d{std::cos(a), std::sin(a)};
        cv.Fill(Capsule({c.x + d.x * r * 0.78f, c.y + d.y * r * 0.78f},
                        {c.x + d.x * r * 0.95f, c.y + d.y * r * 0.95f}, r * 0.07f),
                look.outline);
    }
    cv.Fill(Circle(c, r * 0.52f), look.accent);
    cv.Fill(Circle(c, r * 0.4f), Shade(look.accent, 0.8f));
    for (int i = 0; i < 5; ++i) {
        const float a = i * 2 * 3.14159265f / 5;
        cv.Fill(Capsule(c, {c.x + std::cos(a) * r * 0.4f, c.y + std::sin(a) * r * 0.4f}, r * 0.06f),
                look.accent);
    }
    cv.Fill(Circle(c, r * 0.12f), look.outline);
    return cv;
}

}  // namespace

void RigHand(SkeletonRig& rig, const SkeletonLook& look) {
    rig.Part("hand", GlovedHand(look));
    rig.Part("ring", Ring(150, 7, look.accent));
    rig.Part("dot", SoftDisc(90, 22, 12, look.accent));
    rig.Bone("root", "", 0, 0);
    rig.Bone("ring2", "root", 0, 0);
    rig.Bone("ring1", "root", 0, 0);
    rig.Bone("dot", "root", 0, 0);
    rig.Bone("hand", "root", 0, 0);
    // Part centre (100, 125) against the fingertip (70, 16), y up.
    rig.Slot("ring2", "ring2", "ring", 0, 0, WithAlpha(look.accent, 0));
    rig.Slot("ring1", "ring1", "ring", 0, 0, WithAlpha(look.accent, 0));
    rig.Slot("dot", "dot", "dot", 0, 0, WithAlpha(look.accent, 0));
    // The canvas centre lies 100 - 70 = 30 to the right of the fingertip and 125 - 16 = 109 below
    // it, hence the minus with y up. This puts the fingertip on the bone, so scaling and tilting
    // pivot on the point of touch.
    rig.Slot("hand", "hand", "hand", 30, -109);
    rig.EventName("Press");
    // The first set holds for 1.1 s, long enough for a second ripple; the second is a tap of 0.08
    // s with one ripple. Both animations use the same slots, declared above.
    KeyHand(rig, "animation", {0.35f, 1.45f, 2.0f, {40, 60}, -10}, true);
    KeyHand(rig, "Idle", {0.22f, 0.3f, 1.2f, {30, 45}, -8}, false);
    KeyLift(rig, "lift");
}

void RigStarBadge(SkeletonRig& rig, const SkeletonLook& look) {
    SpriteCanvas star(128, 128);
    // The shadow is the same icon drawn 4 pixels lower on the same canvas. It must come first, and
    // being part of the star's picture it scales and turns with it.
    DrawIcon(star, "star", {64, 68}, 116, Color{0.05f, 0.05f, 0.12f, 0.3f});
    DrawIcon(star, "star", {64, 64}, 116, look.color);
    rig.Part("star", star);
    rig.Part("glow", SoftDisc(160, 30, 40, look.accent));
    rig.Part("glint", Glint(64, look.accent));
    rig.Bone("root", "", 0, 0);
    rig.Bone("glow", "root", 0, 0);
    rig.Bone("star", "root", 0, 0);
    rig.Bone("glint1", "root", 40, 34);
    rig.Bone("glint2", "root", -42, -26);
    rig.Slot("glow", "glow", "glow", 0, 0, WithAlpha(look.accent, 0));
    rig.Slot("star", "star", "star", 0, 0);
    rig.Slot("glint1", "glint1", "glint", 0, 0, WithAlpha(look.accent, 0));
    rig.Slot("glint2", "glint2", "glint", 0, 0, WithAlpha(look.accent, 0));
    const std::string a = "animation";
    // The star overshoots to 1.3 at 0.25 s and settles at 1 by 0.45 s; the rotation below uses the
    // same times so that both settle together.
    rig.Scale(a, "star",
              {{0, 0.3f, 0.3f}, {0.25f, 1.3f, 1.3f, Curve::OutQuad}, {0.45f, 1, 1, Curve::InOutSine}});
    rig.Rotate(a, "star", {{0, -25}, {0.25f, 8, 0, Curve::OutQuad}, {0.45f, 0, 0, Curve::InOutSine}});
    rig.Alpha(a, "glow", {{0, 0}, {0.2f, 0.9f, 0, Curve::OutQuad}, {0.8f, 0, 0, Curve::InOutSine}});
    rig.Scale(a, "glow", {{0, 0.4f, 0.4f}, {0.8f, 1.5f, 1.5f, Curve::OutQuad}});
    // A glint lasts 0.4 s from its start, so the two run from 0.30 to 0.70 and from 0.45 to 0.85.
    // The duration of 1.1 leaves the star at rest for the remaining 0.25 s.
    auto glint = [&](const std::string& name, float from, float turn) {
        rig.Alpha(a, name, {{0, 0}, {from, 0}, {from + 0.05f, 1}, {from + 0.3f, 1}, {from + 0.4f, 0}});
        rig.Scale(a, name,
                  {{from, 0.2f, 0.2f},
                   {from + 0.15f, 1.1f, 1.1f, Curve::OutBack},
                   {from + 0.4f, 0.2f, 0.2f, Curve::InQuad}});
        rig.Rotate(a, name, {{from, 0}, {from + 0.4f, turn}});
    };
    glint("glint1", 0.3f, 90);
    glint("glint2", 0.45f, -90);
    rig.Duration(a, 1.1f);
}

void RigSparkles(SkeletonRig& rig, const SkeletonLook& look) {
    rig.Part("glint", Glint(72, look.accent));
    rig.Bone("root", "", 0, 0);
    const struct {
        const char* name;
        Vector2 at;
        float size, from;
    } glints[] = {
        {"glint1", {0, 0}, 1.0f, 0}, {"glint2", {-54, -30}, 0.6f, 0.2f}, {"glint3", {-18, -62}, 0.75f, 0.4f}};
    const std::string a = "button_yellow";
    for (const auto& g : glints) {
        rig.Bone(g.name, "root", g.at.x, g.at.y, 0, g.size);
        rig.Slot(g.name, g.name, "glint", 0, 0, WithAlpha(look.accent, 0));
        // The first glint starts at 0, which gives two keys at time 0. That is allowed, as only a
        // key earlier than the one before it is refused. The last glint ends at 0.4 + 0.45 = 0.85,
        // inside the 0.9 s duration.
        rig.Alpha(a, g.name,
                  {{0, 0}, {g.from, 0}, {g.from + 0.08f, 1}, {g.from + 0.3f, 1}, {g.from + 0.45f, 0}});
        rig.Scale(a, g.name,
                  {{g.from, 0.1f, 0.1f},
                   {g.from + 0.2f, 1, 1, Curve::OutBack},
                   {g.from + 0.45f, 0.1f, 0.1f, Curve::InQuad}});
        rig.Rotate(a, g.name, {{g.from, 0}, {g.from + 0.45f, 80}});
    }
    rig.Duration(a, 0.9f);
}

void RigMonsterTruck(SkeletonRig& rig, const SkeletonLook& look) {
    rig.Part("body", TruckBody(look));
    rig.Part("wheel", TruckWheel(look, 120));
    // The root on the ground under the truck's middle; bone1 the chassis on its springs, bone2 the
    // body on it, bone4 the antenna; bone3 and bone5 the rear (left) and front (right) wheels.
    rig.Bone("root", "", 0, 0);
    rig.Bone("bone1", "root", 0, 120);
    rig.Bone("bone2", "bone1", 0, 0);
    // The wheels hang from the root, not from bone1, so they travel with the truck but stay level
    // while the chassis dips and pitches. Their height of 56 is about the tyre's radius, 0.47 *
    // 120 = 56.4, which sets them on the ground.
    rig.Bone("bone3", "root", -96, 56);
    rig.Bone("bone4", "bone2", -60, 26);
    rig.Bone("bone5", "root", 96, 56);
    rig.Slot("body", "bone2", "body", 0, 0);
    rig.Slot("wheel_rear", "bone3", "wheel", 0, 0);
    rig.Slot("wheel_front", "bone5", "wheel", 0, 0);
    // "show": it roars in from the left, wheels spinning, brakes, pitches forward and settles.
    const std::string show = "show";
    rig.Translate(show, "root", {{0, -900, 0}, {1.0f, 0, 0, Curve::OutCubic}});
    // The spin shares the curve and the 1.0 s of the root's travel, so both slow down together.
    // Three turns are a little more than the 2.5 or so that rolling 900 units would take. Negative
    // is clockwise, the way a wheel rolls to the right.
    for (const char* wheel : {"bone3", "bone5"})
        rig.Rotate(show, wheel, {{0, 0}, {1.0f, -1080, 0, Curve::OutCubic}});
    rig.Rotate(show, "bone1",
               {{0, 4}, {0.8f, 3}, {1.0f, -7, 0, Curve::OutQuad}, {1.4f, 0, 0, Curve::InOutSine}});
    // The dip comes just after the stop, at 1.15 s. OutBack then carries the chassis slightly
    // above its rest height before it settles at 1.4 s, together with the pitch.
    rig.Translate(show, "bone1",
                  {{0, 0, 0}, {1.0f, 0, 0}, {1.15f, 0, -12, Curve::OutQuad}, {1.4f, 0, 0, Curve::OutBack}});
    rig.Duration(show, 1.4f);
    // "idle": the engine rumbles, the body shivers on its springs.
    const std::string idle = "idle";
    // Two bounces of unequal height, 4 and 3, fill one loop, while bone2 rocks once on top of
    // them. All idle timelines end at their starting value at 0.6 s, so the loop has no seam.
    rig.Translate(idle, "bone1",
                  {{0, 0, 0},
                   {0.15f, 0, 4, Curve::InOutSine},
                   {0.3f, 0, 0, Curve::InOutSine},
                   {0.45f, 0, 3, Curve::InOutSine},
                   {0.6f, 0, 0, Curve::InOutSine}});
    rig.Rotate(idle, "bone2", {{0, 0}, {0.3f, 1.5f, 0, Curve::InOutSine}, {0.6f, 0, 0, Curve::InOutSine}});
    for (const char* wheel : {"bone3", "bone5"})
        rig.Rotate(idle, wheel, {{0, 0}, {0.3f, -6, 0, Curve::InOutSine}, {0.6f, 0, 0, Curve::InOutSine}});
    rig.Duration(idle, 0.6f);
}

void RigDust(SkeletonRig& rig, const SkeletonLook& look) {
    rig.Part("puff", SoftDisc(96, 30, 14, look.accent));
    rig.Bone("root", "", 0, 0);
    // "dust": three puffs swell and drift back and up in turn, fading.
    const std::string a = "dust";
    // A puff lives 0.6 s, so the last one ends at 0.4 + 0.6 = 1.0, exactly the duration. A later
    // start needs a longer duration, or the loop would cut the puff off while it is visible.
    const float starts[] = {0, 0.2f, 0.4f};
    for (int i = 0; i < 3; ++i) {
        const std::string name = "puff" + std::to_string(i + 1);
        const float from = starts[i];
        rig.Bone(name, "root", 0, 0, 0, 0.3f);
        rig.Slot(name, name, "puff", 0, 0, WithAlpha(look.accent, 0));
        rig.Alpha(a, name, {{0, 0}, {from, 0}, {from + 0.05f, 0.85f}, {from + 0.6f, 0, 0, Curve::OutQuad}});
        rig.Scale(a, name, {{from, 0.3f, 0.3f}, {from + 0.6f, 1.4f, 1.4f, Curve::OutQuad}});
        // Later puffs drift further: the offsets end at (-40, 18), (-50, 26) and (-60, 34), which
        // keeps the three from following one path.
        rig.Translate(a, name,
                      {{from, 0, 0}, {from + 0.6f, -40.0f - 10.0f * i, 18.0f + 8.0f * i, Curve::OutQuad}});
    }
    rig.Duration(a, 1.0f);
}

}  // namespace Tolvar::Tools
