// Roadside dressing: fences, signs, the start gate, flags, traffic cones and houses. Each stands
// on its origin (y = 0 is its foot) unless its fields say otherwise.
#include <cmath>

#include "engine/core/quaternion.h"
#include "tools/content/piece_recipes.h"
#include "tools/content/shapes.h"

namespace Tolvar::Tools {

using Engine::Color;
using Engine::Vector2;
using Engine::Vector3;

namespace {

// The test is !(v > 0) rather than v <= 0 so that a NaN, which fails both comparisons, is reported
// too.
float Positive(SourceFields& f, const std::string& key, float fallback) {
    const float v = f.Float(key, fallback);
    if (!(v > 0))
        f.Fail(key, "must be greater than 0");
    return v;
}

// A box turned about z (in the x-y plane) by `degrees`; positive turns +x towards +y.
void AddTiltedBox(MeshBuilder& b, Vector3 center, Vector3 size, float degrees, Color color) {
    // The box is built round the origin in a mesh of its own, turned there and only then moved to
    // `center`, so it turns about its own middle and what `b` already holds stays put.
    MeshBuilder one;
    AddBox(one, {0, 0, 0}, size, color);
    b.Append(one, Engine::Matrix4x4::TRS(center, Engine::Quaternion::Euler(0, 0, degrees), {1, 1, 1}));
}

// A chevron in the x-y plane pointing towards +x (s = 1) or -x (s = -1), its tip at `tip`.
void AddChevron(MeshBuilder& b, Vector3 tip, float arm, float bar, float depth, float s, Color color) {
    // Half an arm's length projected on one axis of a 45 degree slope. With arm 0.45 it is 0.159,
    // so each arm's centre lies 0.159 behind the tip and 0.159 above or below it, and the centre
    // lines meet at the tip. Another angle below would need another factor here.
    const float d = arm * 0.5f * std::sqrt(0.5f);
    AddTiltedBox(b, tip + Vector3{-s * d, d, 0}, {arm, bar, depth}, -45.0f * s, color);
    AddTiltedBox(b, tip + Vector3{-s * d, -d, 0}, {arm, bar, depth}, 45.0f * s, color);
}

}  // namespace

void BuildFence(MeshBuilder& b, SourceFields& f) {
    const float length = Positive(f, "length", 10), height = Positive(f, "height", 1.0f);
    const float spacing = Positive(f, "spacing", 2.5f);
    const int rails = f.Int("rails", 2);
    if (rails < 1 || rails > 5)
        f.Fail("rails", "must be between 1 and 5");
    const Color post = f.ColorValue("post"), rail = f.ColorValue("rail", post);
    // Along +z from its origin; posts at both ends and every `spacing` between.
    const int n = std::max(1, static_cast<int>(std::round(length / spacing)));
    // Spacing is only a wish: the length is split evenly into the nearest whole number of gaps, so
    // length 10 with spacing 3 gives 3 gaps of 3.33 and 4 posts. A very short fence would round to
    // 0 gaps; the lower limit of 1 keeps both end posts and avoids dividing by 0.
    for (int i = 0; i <= n; ++i) {
        const float z = length * static_cast<float>(i) / n;
        AddBox(b, {0, height * 0.5f, z}, {0.14f, height, 0.14f}, post);
        AddTaperedBox(b, {0, height, z}, {0.14f, 0.14f}, {0.04f, 0.04f}, 0.08f, {0, 0}, post);
    }
    for (int r = 0; r < rails; ++r) {
        // Rails spread evenly from 0.35 to 0.85 of the height: three rails at height 1 lie at
        // 0.35, 0.6 and 0.85. The max avoids dividing by 0 for a single rail, which is placed at
        // 0.7 of the height instead.
        const float y = height * (0.35f + 0.5f * static_cast<float>(r) / std::max(1, rails - 1));
        // The extra 0.1 carries a rail 0.05 past the centre of each end post, less than the post's
        // half width of 0.07, so the rail's ends stay hidden inside the posts.
        AddBox(b, {0, rails == 1 ? height * 0.7f : y, length * 0.5f}, {0.06f, 0.12f, length + 0.1f}, rail);
    }
}

void BuildSign(MeshBuilder& b, SourceFields& f) {
    const float postHeight = Positive(f, "postHeight", 1.1f);
    const float width = Positive(f, "width", 1.2f), height = Positive(f, "height", 0.9f);
    const std::string arrow = f.Choice("arrow", {"left", "right", "narrow", "alert", "none"}, "none");
    const Color face = f.ColorValue("face"), mark = f.ColorValue("mark"),
                post = f.ColorValue("post", {0.55f, 0.57f, 0.6f});
    // The board faces -z, towards arriving cars; its post stands behind it.
    const float cy = postHeight + height * 0.5f;
    AddBox(b, {0, (postHeight + height * 0.7f) * 0.5f, 0.1f}, {0.1f, postHeight + height * 0.7f, 0.1f}, post);
    AddBox(b, {0, cy, 0}, {width, height, 0.08f}, face);
    AddBox(b, {0, cy, 0.045f}, {width + 0.08f, height + 0.08f, 0.02f}, Shade(mark, 0.9f));
    // Marks are 0.04 deep and so span -0.07 to -0.03: sunk slightly into the face, whose front is
    // at -0.04, and standing 0.03 proud of it, so no two surfaces coincide.
    const float z = -0.05f;
    if (arrow == "narrow") {
        // Two lines closing in, as the road ahead does.
        for (float s : {-1.0f, 1.0f}) {
            AddBox(b, {s * width * 0.28f, cy - height * 0.25f, z}, {height * 0.09f, height * 0.34f, 0.04f},
                   mark);
            // A positive turn moves the top of an upright bar towards -x, so s * 35 leans both
            // strokes inwards and joins the wide lower pair to the narrow upper one.
            AddTiltedBox(b, {s * width * 0.2f, cy + height * 0.02f, z},
                         {height * 0.09f, height * 0.26f, 0.04f}, s * 35.0f, mark);
            AddBox(b, {s * width * 0.12f, cy + height * 0.26f, z}, {height * 0.09f, height * 0.26f, 0.04f},
                   mark);
        }
        return;
    }
    if (arrow == "alert") {
        AddTaperedBox(b, {0, cy - height * 0.12f, z}, {height * 0.08f, 0.04f}, {height * 0.16f, 0.04f},
                      height * 0.5f, {0, 0}, mark);
        AddBox(b, {0, cy - height * 0.28f, z}, {height * 0.14f, height * 0.12f, 0.04f}, mark);
        return;
    }
    if (arrow == "none")
        return;
    const float s = arrow == "right" ? 1.0f : -1.0f;
    // A chevron reaches back from its tip by about 0.71 of its arm, here 0.35 of the height.
    // Moving the tip forward by half of that, 0.18, centres the chevron on cx.
    for (float cx : {-width * 0.22f, width * 0.22f})
        AddChevron(b, {cx + s * height * 0.18f, cy, z}, height * 0.5f, height * 0.16f, 0.04f, s, mark);
}

void BuildGate(MeshBuilder& b, SourceFields& f) {
    const float width = Positive(f, "width", 9.0f), height = Positive(f, "height", 4.5f);
    const float pillar = Positive(f, "pillar", 0.9f), beam = Positive(f, "beamHeight", 1.2f);
    const float foot = f.Float("foot", -0.5f);
    if (foot >= height)
        f.Fail("foot", "must be below the beam");
    const Color pillars = f.ColorValue("pillars"), beamColor = f.ColorValue("beam");
    const Color checkA = f.ColorValue("checkA"), checkB = f.ColorValue("checkB", beamColor);
    const Color cap = f.ColorValue("cap", pillars);
    // An arch over the road: pillars either side of `width`, a beam across with a checker band on
    // both faces; the origin is the road's centre at the driving surface.
    const float x = width * 0.5f + pillar * 0.5f, top = height + beam, depth = pillar * 0.8f;
    // x lies half a pillar beyond half the width, so the pillars' inner faces stand exactly
    // `width` apart: with the defaults each pillar spans 4.5 to 5.4 from the centre.
    for (float s : {-1.0f, 1.0f}) {
        AddBox(b, {s * x, (foot + top) * 0.5f, 0}, {pillar, top - foot, pillar}, pillars);
        AddBox(b, {s * x, foot + 0.2f, 0}, {pillar + 0.3f, 0.4f, pillar + 0.3f}, Shade(pillars, 0.8f));
        AddTaperedBox(b, {s * x, top, 0}, {pillar + 0.1f, pillar + 0.1f}, {0.1f, 0.1f}, pillar * 0.7f, {0, 0},
                      cap);
    }
    const float span = width + pillar * 2;
    AddBox(b, {0, height + beam * 0.5f, 0}, {span - 0.02f, beam, depth}, beamColor);
    // Cells aim at a width of 0.4 of the beam's height and are then stretched to fill `width`
    // exactly. With the defaults 9 / 0.48 rounds to 19 columns of 0.474.
    const int columns = std::max(2, static_cast<int>(std::round(width / (beam * 0.4f))));
    const float cell = width / columns, rowHeight = beam * 0.32f;
    for (int side = -1; side <= 1; side += 2)
        for (int row = 0; row < 2; ++row)
            for (int c = 0; c < columns; ++c) {
                const float cx = -width * 0.5f + cell * (c + 0.5f);
                const float cy = height + beam * 0.5f + (row == 0 ? -0.5f : 0.5f) * rowHeight;
                // The added 0.02 is half a cell's depth, so its back lies on the beam's face. The
                // parity of c + row alternates the colours along a row and between the two rows.
                AddBox(b, {cx, cy, side * (depth * 0.5f + 0.02f)}, {cell, rowHeight, 0.04f},
                       (c + row) % 2 ? checkB : checkA);
            }
}

void BuildFlag(MeshBuilder& b, SourceFields& f) {
    const float height = Positive(f, "height", 4.0f), radius = Positive(f, "radius", 0.06f);
    const float width = Positive(f, "width", 1.2f), flagHeight = Positive(f, "flagHeight", 0.7f);
    if (flagHeight >= height)
        f.Fail("flagHeight", "must be shorter than the pole");
    const Color color = f.ColorValue("color"), pole = f.ColorValue("pole", {0.85f, 0.86f, 0.88f});
    AddFrustum(b, {0, 0, 0}, radius * 1.3f, radius, height, 8, pole, pole);
    AddIcosphere(b, {0, height + radius * 1.5f, 0}, {radius * 2, radius * 2, radius * 2}, 0, 0, 1, pole);
    // A pennant towards +x: a thin triangular prism hung from the top of the pole.
    const float t = 0.025f, y0 = height - 0.05f, y1 = y0 - flagHeight;
    const Vector3 a{radius, y0, 0}, c{radius, y1, 0}, tip{radius + width, (y0 + y1) * 0.5f, 0};
    const Vector3 front{0, 0, -t}, back{0, 0, t};
    b.Triangle(a + front, tip + front, c + front, color);
    // The corners run the opposite way round from the front triangle, so that this one faces +z.
    b.Triangle(a + back, c + back, tip + back, color);
    b.Quad(a + front, a + back, tip + back, tip + front, Shade(color, 0.9f));
    b.Quad(c + front, tip + front, tip + back, c + back, Shade(color, 0.8f));
    b.Quad(a + front, c + front, c + back, a + back, Shade(color, 0.8f));
}

void BuildCone(MeshBuilder& b, SourceFields& f) {
    const float height = Positive(f, "height", 0.7f), radius = Positive(f, "radius", 0.22f);
    const Color color = f.ColorValue("color"), band = f.ColorValue("band", {1, 1, 1});
    const float baseHeight = 0.05f, tipRadius = radius * 0.15f;
    AddBox(b, {0, baseHeight * 0.5f, 0}, {radius * 2.3f, baseHeight, radius * 2.3f}, Shade(color, 0.75f));
    AddFrustum(b, {0, baseHeight, 0}, radius, tipRadius, height - baseHeight, 10, color, color);
    // A white band round the middle, just proud of the cone.
    auto radiusAt = [&](float y) {
        // A straight line from `radius` at the top of the base to tipRadius at `height`, the slope
        // of the cone above. With the defaults the band's ends meet cone radii of 0.136 and 0.098.
        return radius + (tipRadius - radius) * (y - baseHeight) / (height - baseHeight);
    };
    const float y0 = baseHeight + (height - baseHeight) * 0.45f,
                y1 = baseHeight + (height - baseHeight) * 0.65f;
    // The band has the same 10 sides as the cone, so their flat faces stay parallel; with another
    // count the cone's corners could come through.
    AddFrustum(b, {0, y0, 0}, radiusAt(y0) + 0.012f, radiusAt(y1) + 0.012f, y1 - y0, 10, band, band);
}

void BuildHouse(MeshBuilder& b, SourceFields& f) {
    const Vector3 size = f.Vector("size", {6, 3, 5});
    if (size.x < 2 || size.y < 2 || size.z < 2)
        f.Fail("size", "expected at least [2, 2, 2] metres");
    const float roofHeight = Positive(f, "roofHeight", 2.0f);
    const Color walls = f.ColorValue("walls"), roof = f.ColorValue("roof"), door = f.ColorValue("door");
    const Color windows = f.ColorValue("windows"), trim = f.ColorValue("trim", Shade(walls, 0.8f));
    const bool chimney = f.Bool("chimney", true);
    // Origin at the middle of the footprint; the door is in the front wall, facing -z.
    AddBox(b, {0, size.y * 0.5f, 0}, size, walls);
    AddBox(b, {0, 0.15f, 0}, {size.x + 0.12f, 0.3f, size.z + 0.12f}, trim);
    const float over = 0.35f;
    // The top narrows only in z, to 0.05, and keeps its full length in x, which makes a gable roof
    // with its ridge along x.
    AddTaperedBox(b, {0, size.y, 0}, {size.x + over * 2, size.z + over * 2}, {size.x + over * 2, 0.05f},
                  roofHeight, {0, 0}, roof);
    // The door reaches 0.07 in front of the wall, 0.01 further than the trim round the foot of the
    // house, so the trim does not cut across it.
    AddBox(b, {0, 0.95f, -size.z * 0.5f - 0.03f}, {1.0f, 1.9f, 0.08f}, door);
    for (float s : {-1.0f, 1.0f}) {
        const float wx = s * size.x * 0.3f, wy = size.y * 0.58f;
        AddBox(b, {wx, wy, -size.z * 0.5f - 0.03f}, {0.9f, 0.8f, 0.08f}, windows);
        AddBox(b, {wx, wy, size.z * 0.5f + 0.03f}, {0.9f, 0.8f, 0.08f}, windows);
        AddBox(b, {wx, wy - 0.47f, -size.z * 0.5f - 0.06f}, {1.1f, 0.12f, 0.14f}, trim);
    }
    // The stack starts inside the roof, so its foot is hidden, and ends just above the ridge. With
    // the defaults it runs from 3.3 to 5.1 and the ridge is at 5.
    if (chimney)
        AddBox(b, {size.x * 0.28f, size.y + roofHeight * 0.6f, size.z * 0.15f},
               {0.5f, roofHeight * 0.9f, 0.5f}, trim);
}

}  // namespace Tolvar::Tools
