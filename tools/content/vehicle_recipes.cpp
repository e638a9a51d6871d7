/*
 * Turns a recipe's fields into the meshes of a boost ring, a wheel and a car body, putting them
 * together from boxes, tapered boxes, frustums and lathes. Each builder reads and checks its
 * fields first, then appends shapes to the caller's mesh. The body builder works from the chassis
 * up, and later parts take their places from the sizes worked out for earlier ones. Besides the
 * mesh it returns the wheel centres and can fill collision boxes and the frame that
 * BuildCarUpgrades places its pieces by. Body space has the ground at y 0, forward along +z and
 * right along +x.
 */
#include <algorithm>
#include <cmath>

#include "engine/core/mathf.h"
#include "engine/core/quaternion.h"
#include "tools/content/piece_recipes.h"
#include "tools/content/shapes.h"

namespace Tolvar::Tools {

using Engine::Color;
using Engine::Vector2;
using Engine::Vector3;

namespace {
float Positive(SourceFields& f, const std::string& key, float fallback) {
    const float v = f.Float(key, fallback);
    // The test is negated so that a NaN, which compares false with everything, fails along with
    // zero and negative values.
    if (!(v > 0))
        f.Fail(key, "must be greater than 0");
    return v;
}
Vector2 Lerp2(Vector2 a, Vector2 b, float t) {
    return a + (b - a) * t;
}

// Where a car body's parts ended up, for the optional extras.
struct BodyFrame {
    // BuildCarBody fills this by position, and swapped floats would still compile, so a new field
    // must go into both places in the same order. `top` is the height of the chassis's upper face,
    // the two bed values are z positions, and `roofWidth` is the cabin's width at its roof, not at
    // its foot.
    float width, length, chassisLength, clearance, top, cabinZ, cabinLength, cabinHeight, roofWidth;
    float bedFront, bedBack, wallHeight;
    Color body;
};

// Optional extras that set a model apart, each asked for by its colour: a racing `stripe` along
// the sides and over the bonnet, a rear `spoiler` on two posts over the bed's tail, a `bullBar`
// in front of the grille, a bar of `roofLights` on the cabin, twin exhaust `stacks` behind it.
void AddBodyExtras(MeshBuilder& b, SourceFields& f, const BodyFrame& c) {
    const float front = c.chassisLength * 0.5f;
    if (f.Has("stripe")) {
        const Color stripe = f.ColorValue("stripe");
        const float y = c.clearance + (c.top - c.clearance) * 0.55f;
        for (float s : {-1.0f, 1.0f})
            AddBox(b, {s * (c.width * 0.5f + 0.004f), y, 0}, {0.02f, 0.15f, c.chassisLength * 0.9f}, stripe);
        // Free chassis ahead of the cabin's foot. With BuildCarBody's defaults that is 1.6 - (0.45
        // + 0.625) = 0.525, so the bonnet gets its stripe; at 0.2 or less it is left out and the
        // sides alone are striped.
        const float bonnet = front - (c.cabinZ + c.cabinLength * 0.5f);
        if (bonnet > 0.2f)
            AddBox(b, {0, c.top + 0.004f, front - bonnet * 0.5f}, {c.width * 0.22f, 0.02f, bonnet * 0.95f},
                   stripe);
    }
    if (f.Has("spoiler")) {
        const Color wing = f.ColorValue("spoiler");
        // The rise is taken from the chassis top, so the wing clears the bed walls by 0.22
        // whatever their height: walls of 0.38 give posts of 0.6.
        const float z = c.bedBack + 0.16f, rise = c.wallHeight + 0.22f;
        for (float s : {-1.0f, 1.0f})
            AddBox(b, {s * c.width * 0.32f, c.top + rise * 0.5f, z}, {0.06f, rise, 0.08f}, Shade(wing, 0.7f));
        AddTaperedBox(b, {0, c.top + rise, z}, {c.width * 0.96f, 0.34f}, {c.width * 0.96f, 0.22f}, 0.05f,
                      {0, -0.04f}, wing);
    }
    if (f.Has("bullBar")) {
        const Color bar = f.ColorValue("bullBar");
        // The plain bumper's front face lies at front + 0.16 and the bar is 0.07 deep, so its back
        // at front + 0.185 just clears the bumper.
        const float z = front + 0.22f, low = c.clearance + 0.02f, high = c.top + 0.02f;
        for (float s : {-1.0f, 1.0f})
            AddBox(b, {s * c.width * 0.3f, (low + high) * 0.5f, z}, {0.07f, high - low, 0.07f}, bar);
        AddBox(b, {0, high, z}, {c.width * 0.7f, 0.07f, 0.07f}, bar);
        AddBox(b, {0, (low + high) * 0.5f, z}, {c.width * 0.6f, 0.06f, 0.06f}, bar);
    }
    if (f.Has("roofLights")) {
        const Color lamp = f.ColorValue("roofLights");
        // The lean puts the roof's centre a tenth of the cabin length behind cabinZ. Going back by
        // half of that sets the lamps slightly ahead of the roof's middle.
        const float roof = c.top + c.cabinHeight, z = c.cabinZ - c.cabinLength * 0.05f;
        AddBox(b, {0, roof + 0.03f, z}, {c.roofWidth * 0.9f, 0.05f, 0.12f}, Shade(c.body, 0.5f));
        // Subtracting 1.5 centres the four lamps: the factors are -1.5, -0.5, 0.5 and 1.5, so a
        // roof 1.28 wide spaces them about 0.28 apart.
        for (int i = 0; i < 4; ++i)
            AddBox(b, {(i - 1.5f) * c.roofWidth * 0.22f, roof + 0.1f, z + 0.02f}, {0.14f, 0.1f, 0.1f}, lamp);
    }
    if (f.Has("stacks")) {
        const Color pipe = f.ColorValue("stacks");
        // The height starts from the chassis top, so the pipes end 0.28 above the roof for any
        // cabin height.
        const float z = c.bedFront - 0.12f, height = c.cabinHeight + 0.28f;
        for (float s : {-1.0f, 1.0f})
            AddFrustum(b, {s * (c.width * 0.5f - 0.14f), c.top, z}, 0.075f, 0.06f, height, 8, pipe,
                       Shade(pipe, 0.4f));
    }
}
}  // namespace

// A torus about z (it faces along the car): the hold boost's shock ring.
void BuildRing(MeshBuilder& b, SourceFields& f) {
    const float r = Positive(f, "radius", 1.0f), t = Positive(f, "thickness", 0.08f);
    // At equal values the tube's inner edge, radius minus thickness, would touch the axis and the
    // hole would close; beyond that the profile would cross to negative radii.
    if (t >= r)
        f.Fail("thickness", "must be less than the radius");
    const int n = f.Int("segments", 32);
    if (n < 8 || n > 64)
        f.Fail("segments", "must be between 8 and 64");
    const Color color = f.ColorValue("color");
    std::vector<Vector2> tube;
    // The profile is eight points of a circle, given as distance from the axis and height along
    // it. It starts at the bottom and goes outward: the defaults give (1, -0.08) first and (1.08,
    // 0) as the third.
    for (int i = 0; i < 8; ++i) {
        const float a = -Engine::Mathf::PI * 0.5f + 2.0f * Engine::Mathf::PI * static_cast<float>(i) / 8.0f;
        tube.push_back({r + t * std::cos(a), t * std::sin(a)});
    }
    // The lathe spins about y, so a quarter turn about x brings the ring's axis onto z.
    AddLathe(b, tube, n, {color}, Engine::Matrix4x4::Rotate(Engine::Quaternion::AngleAxis(90, {1, 0, 0})));
}

// Three lathes share one axle and segment count, so their facets line up: the tyre, the rim
// filling its hole and the hub through the middle. The wheel is centred on the origin, ready to be
// placed at the centres BuildCarBody returns.
void BuildWheel(MeshBuilder& b, SourceFields& f) {
    const float radius = Positive(f, "radius", 0.38f), width = Positive(f, "width", 0.3f);
    const float rim = Positive(f, "rimRadius", radius * 0.6f);
    if (rim >= radius)
        f.Fail("rimRadius", "must be smaller than radius");
    const int n = f.Int("segments", 12);
    if (n < 6 || n > 48)
        f.Fail("segments", "must be between 6 and 48");
    const Color tyre = f.ColorValue("tyre"), rimColor = f.ColorValue("rim"),
                hub = f.ColorValue("hub", rimColor);
    // The tyre's edge chamfer. The first limit keeps it within the band between rim and tread, the
    // second leaves at least 0.4 of the width as flat tread. The defaults give min(0.152 * 0.4,
    // 0.09) = 0.0608.
    const float c = std::min((radius - rim) * 0.4f, width * 0.3f), h = width * 0.5f;
    // Axle along x: the lathe's y axis turned onto x.
    const Engine::Matrix4x4 toAxle = Engine::Matrix4x4::Rotate(Engine::Quaternion::AngleAxis(90, {0, 0, 1}));
    AddLathe(b, {{rim, -h}, {radius - c, -h}, {radius, -h + c}, {radius, h - c}, {radius - c, h}, {rim, h}},
             n, {tyre}, toAxle);
    // The rim ends at 0.7 of the half-width and the hub at 0.85, so the rim sits recessed in the
    // tyre and the hub stands out from it without passing the tyre's sides.
    const float rh = h * 0.7f;
    AddLathe(b, {{0, -rh}, {rim, -rh}, {rim, rh}, {0, rh}}, n, {rimColor}, toAxle);
    AddLathe(b, {{0, -h * 0.85f}, {rim * 0.35f, -h * 0.85f}, {rim * 0.35f, h * 0.85f}, {0, h * 0.85f}}, n,
             {hub}, toAxle);
}

// `hull` and `frame` may be null and are then skipped. The mesh is the same either way.
std::vector<Vector3> BuildCarBody(MeshBuilder& b, SourceFields& f, std::vector<Engine::Bounds>* hull,
                                  CarBodyFrame* frame) {
    const float length = Positive(f, "length", 3.4f), width = Positive(f, "width", 1.7f);
    const float clearance = Positive(f, "clearance", 0.32f),
                chassisHeight = Positive(f, "chassisHeight", 0.55f);
    const float cabinLength = Positive(f, "cabinLength", 1.25f),
                cabinHeight = Positive(f, "cabinHeight", 0.72f);
    const float cabinZ = f.Float("cabinZ", 0.45f);
    const float wallHeight = Positive(f, "bedWallHeight", 0.38f), wall = Positive(f, "bedWall", 0.08f);
    const Color body = f.ColorValue("body"), cabin = f.ColorValue("cabin", body);
    const Color glass = f.ColorValue("window"), bumper = f.ColorValue("bumper"),
                bed = f.ColorValue("bed", Shade(body, 0.7f));
    const Color lights = f.ColorValue("lights", {1, 0.95f, 0.7f}),
                tail = f.ColorValue("tail", {0.9f, 0.1f, 0.1f});
    // Where the wheels go (the wheel piece is separate): radius above the ground, under the arches.
    const float wheelRadius = Positive(f, "wheelRadius", 0.38f);
    // The fallbacks follow the body's size, so a recipe that changes just length or width keeps
    // its wheels in proportion: 3.4 by 1.7 gives a wheelbase of 2.108 and a track of 1.6.
    const float wheelbase = Positive(f, "wheelbase", length * 0.62f),
                track = Positive(f, "track", width - 0.1f);
    if (cabinZ - cabinLength * 0.5f < -length * 0.5f || cabinZ + cabinLength * 0.5f > length * 0.5f)
        f.Fail("cabinZ", "the cabin must lie within the body length");
    // Counts the levels, so 3 makes BuildCarUpgrades produce levels 0, 1 and 2. Zero keeps the
    // bumpers in this mesh.
    const int upgrades = f.Int("upgrades", 0);
    if (upgrades < 0 || upgrades > 8)
        f.Fail("upgrades", "must be between 0 (none) and 8 levels");

    const float top = clearance + chassisHeight;
    const float chassisLength = length - 0.2f;
    AddTaperedBox(b, {0, clearance, 0}, {width, chassisLength}, {width - 0.1f, chassisLength - 0.12f},
                  chassisHeight, {0, 0}, body);

    // Cabin leaning back a little, with a window band pushed just proud of its faces.
    const Vector2 cabinBottom{width - 0.16f, cabinLength}, cabinTop{width - 0.42f, cabinLength * 0.62f};
    // These offsets are x and z, so `lean.y` is a shift along z. Slice in upgrade_recipes.cpp
    // repeats the roof's 0.62 of the cabin length as 1 - 0.38 * t; change both together or the
    // upgrade glass leaves the cabin's slope.
    const Vector2 lean{0, -cabinLength * 0.1f};
    AddTaperedBox(b, {0, top, cabinZ}, cabinBottom, cabinTop, cabinHeight, lean, cabin);
    // The band covers the height from 20% to 80%. Sizes are full widths, so `grow` adds `proud`
    // twice, once per side. The upgrade panes have their inner face 0.035 out, so a `proud` above
    // that would cover them.
    const float t0 = 0.2f, t1 = 0.8f, proud = 0.03f;
    const Vector2 grow{proud * 2, proud * 2};
    const Vector2 lo = Lerp2(cabinBottom, cabinTop, t0) + grow, hi = Lerp2(cabinBottom, cabinTop, t1) + grow;
    const Vector2 loOff = lean * t0, hiOff = lean * t1;
    // The taper's offset counts from the band's own foot, hence the difference: with a lean of
    // -0.125 the foot shifts by -0.025 and the top by a further -0.075.
    AddTaperedBox(b, {loOff.x, top + cabinHeight * t0, cabinZ + loOff.y}, lo, hi, cabinHeight * (t1 - t0),
                  hiOff - loOff, glass);

    // Cargo bed behind the cabin: four walls on the chassis, open at the top.
    const float bedFront = cabinZ - cabinLength * 0.5f - 0.06f, bedBack = -chassisLength * 0.5f + 0.04f;
    const float bedLength = bedFront - bedBack, bedMid = (bedFront + bedBack) * 0.5f;
    // The length includes both end walls. The defaults run from -1.56 to -0.235, which is 1.325.
    if (bedLength < 0.3f)
        f.Fail("cabinZ", "leaves no room for the cargo bed");
    const float wy = top + wallHeight * 0.5f, inner = width - 0.12f;
    AddBox(b, {0, top + 0.01f, bedMid}, {inner - 2 * wall, 0.02f, bedLength - 2 * wall}, bed);
    AddBox(b, {0, wy, bedFront - wall * 0.5f}, {inner, wallHeight, wall}, body);
    AddBox(b, {0, wy, bedBack + wall * 0.5f}, {inner, wallHeight, wall}, body);
    // The side walls are shortened by both end walls, so they meet at the corners without
    // overlapping.
    for (float s : {-1.0f, 1.0f})
        AddBox(b, {s * (inner - wall) * 0.5f, wy, bedMid}, {wall, wallHeight, bedLength - 2 * wall}, body);

    AddBodyExtras(b, f,
                  {width, length, chassisLength, clearance, top, cabinZ, cabinLength, cabinHeight, cabinTop.x,
                   bedFront, bedBack, wallHeight, body});

    // Bumpers (unless upgrade pieces bring them), grille and lights.
    const float bumperY = clearance + 0.12f, front = chassisLength * 0.5f;
    // Level 0 of FrontBumper and BackBumper builds these same boxes. Drawing both would leave
    // coinciding faces, so sizes here and there should change together.
    if (upgrades == 0) {
        AddBox(b, {0, bumperY, front + 0.06f}, {width + 0.06f, 0.22f, 0.2f}, bumper);
        AddBox(b, {0, bumperY, -front - 0.06f}, {width + 0.06f, 0.22f, 0.2f}, bumper);
    }
    AddBox(b, {0, top - 0.2f, front + 0.005f}, {width * 0.4f, 0.16f, 0.04f}, Shade(bumper, 0.7f));
    for (float s : {-1.0f, 1.0f}) {
        AddBox(b, {s * width * 0.34f, top - 0.18f, front}, {0.3f, 0.14f, 0.06f}, lights);
        AddBox(b, {s * width * 0.36f, top - 0.16f, -front}, {0.26f, 0.12f, 0.06f}, tail);
    }
    // A light bar on the cabin roof (police): two lamps side by side.
    if (f.Has("beaconA")) {
        const Color a = f.ColorValue("beaconA"), c = f.ColorValue("beaconB", a);
        // Unlike `cabinZ`, which is the middle of the cabin's foot, this is the true middle of the
        // leaned-back roof.
        const float roof = top + cabinHeight, roofZ = cabinZ + lean.y;
        AddBox(b, {0, roof + 0.03f, roofZ}, {cabinTop.x * 0.8f, 0.06f, 0.22f}, Shade(bumper, 0.8f));
        for (float s : {-1.0f, 1.0f})
            AddBox(b, {s * cabinTop.x * 0.2f, roof + 0.12f, roofZ}, {cabinTop.x * 0.36f, 0.12f, 0.18f},
                   s < 0 ? a : c);
    }
    if (hull) {
        // The walls reach out to the body's sides and tail, so they are thick for the solver
        // while the bed inside keeps its modelled size.
        const float tail = -front - 0.16f, side = width * 0.5f + 0.03f;
        // Bounds takes a centre and half sizes, so min must be the lower corner on each axis.
        auto box = [](Vector3 min, Vector3 max) {
            return Engine::Bounds{(min + max) * 0.5f, (max - min) * 0.5f};
        };
        // With the defaults the side walls run from 0.71 to 0.88, so 0.17 thick against the
        // modelled 0.08.
        const float wallTop = top + wallHeight, innerSide = inner * 0.5f - wall;
        hull->clear();
        hull->push_back(box({-side, clearance, tail}, {side, top, front + 0.16f}));
        // Reaching back to the bed front less one wall takes in the bed's front wall and the gap
        // before it, so that wall needs no box of its own.
        hull->push_back(box({-(width - 0.16f) * 0.5f, top, bedFront - wall},
                            {(width - 0.16f) * 0.5f, top + cabinHeight, cabinZ + cabinLength * 0.5f}));
        hull->push_back(box({-side, top, tail}, {side, wallTop, bedBack + wall}));
        for (float s : {-1.0f, 1.0f}) {
            const float a = s * innerSide, c = s * side;
            // On the left side both values are negative and the outer one is the smaller, so min
            // and max put the corners in order.
            hull->push_back(box({std::min(a, c), top, bedBack + wall}, {std::max(a, c), wallTop, bedFront}));
        }
    }
    if (frame) {
        *frame = {width,       length,      chassisLength, clearance,  top,     cabinZ,
                  cabinLength, cabinHeight, cabinBottom.x, cabinTop.x, lean.y,  bedFront,
                  bedBack,     body,        bumper,        glass,      upgrades};
    }
    // The order is front left, front right, back left, back right. Using the wheel radius as
    // height rests the wheels on the ground.
    std::vector<Vector3> wheels;
    for (float z : {wheelbase * 0.5f, -wheelbase * 0.5f})
        for (float x : {-track * 0.5f, track * 0.5f}) wheels.push_back({x, wheelRadius, z});
    return wheels;
}

}  // namespace Tolvar::Tools
