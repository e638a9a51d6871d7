/*
 * Builds simple scenery and pick-up meshes from the parameters of a content source. Each recipe
 * reads its fields with defaults, reports a bad one through Fail, and appends coloured boxes,
 * frustums, lathes or icospheres to the builder it is given. The code after a check uses the
 * values as if it had passed, so it relies on Fail not returning. Recipes share no state, and
 * their random shapes come from a seed in the source, so the same source gives the same mesh.
 */
#include <cmath>

#include "engine/core/quaternion.h"
#include "tools/content/piece_recipes.h"
#include "tools/content/shapes.h"

namespace Tolvar::Tools {

using Engine::Color;
using Engine::Vector2;
using Engine::Vector3;

namespace {
// Written as a negated comparison so that NaN is refused too; `v <= 0` would let it through.
float Positive(SourceFields& f, const std::string& key, float fallback) {
    const float v = f.Float(key, fallback);
    if (!(v > 0))
        f.Fail(key, "must be greater than 0");
    return v;
}
// Three sides are the fewest that enclose a volume; both ends of the range are allowed.
int Segments(SourceFields& f, int fallback) {
    const int n = f.Int("segments", fallback);
    if (n < 3 || n > 64)
        f.Fail("segments", "must be between 3 and 64");
    return n;
}
}  // namespace

void BuildSlab(MeshBuilder& b, SourceFields& f) {
    const std::vector<float> xs = f.Floats("x"), zs = f.Floats("z");
    if (xs.size() != 2 || xs[0] >= xs[1])
        f.Fail("x", "expected [min, max] with min < max");
    if (zs.size() != 2 || zs[0] >= zs[1])
        f.Fail("z", "expected [min, max] with min < max");
    // With the defaults the slab spans y from -1.5 to -0.5.
    const float top = f.Float("top", -0.5f), thickness = Positive(f, "thickness", 1.0f);
    const float tile = Positive(f, "tile", 5.0f);
    // Without colorB both checker colours are the same, so the top looks plain.
    const Color a = f.ColorValue("colorA"), c = f.ColorValue("colorB", a),
                side = f.ColorValue("side", Shade(a, 0.8f));
    const float bottom = top - thickness;
    // Sides and bottom as one box whose top is replaced by a checker of tiles.
    MeshBuilder body;
    AddBox(body, {(xs[0] + xs[1]) * 0.5f, (top + bottom) * 0.5f, (zs[0] + zs[1]) * 0.5f},
           {xs[1] - xs[0], thickness, zs[1] - zs[0]}, side);
    const auto& bm = body.Mesh();
    // Walks the box a triangle at a time and drops those facing up, which the checker replaces;
    // keeping them would put two surfaces in the same plane. Testing the first corner is enough as
    // long as AddBox gives a face's corners the face's own normal.
    for (size_t i = 0; i + 2 < bm.subMeshes[0].size(); i += 3) {
        const uint32_t i0 = bm.subMeshes[0][i];
        if (bm.normals[i0].y > 0.5f)
            continue;
        b.Triangle(bm.vertices[i0], bm.vertices[bm.subMeshes[0][i + 1]], bm.vertices[bm.subMeshes[0][i + 2]],
                   side);
    }
    // The tile size is a wish: the count is rounded and the tiles stretched to fill the slab
    // exactly. A 12 wide slab with tile 5 gives 2.4, so 2 tiles of 6; a 2 wide one rounds to 0 and
    // is raised to 1.
    const int nx = std::max(1, static_cast<int>(std::round((xs[1] - xs[0]) / tile)));
    const int nz = std::max(1, static_cast<int>(std::round((zs[1] - zs[0]) / tile)));
    for (int i = 0; i < nx; ++i)
        for (int j = 0; j < nz; ++j) {
            // Edges are computed from the index, not by adding up a step, so neighbouring tiles
            // get identical coordinates and no cracks open between them.
            const float x0 = xs[0] + (xs[1] - xs[0]) * i / nx, x1 = xs[0] + (xs[1] - xs[0]) * (i + 1) / nx;
            const float z0 = zs[0] + (zs[1] - zs[0]) * j / nz, z1 = zs[0] + (zs[1] - zs[0]) * (j + 1) / nz;
            // The corner order sets which way the quad faces, so all tiles must keep it. The
            // parity of i + j alternates the colours along both axes, starting with colorA at the
            // minimum corner.
            b.Quad({x0, top, z0}, {x0, top, z1}, {x1, top, z1}, {x1, top, z0}, (i + j) % 2 ? c : a);
        }
}

void BuildCrate(MeshBuilder& b, SourceFields& f) {
    const Vector3 size = f.Vector("size", {1, 1, 1});
    const Color body = f.ColorValue("color"), frame = f.ColorValue("frame", Shade(body, 0.7f));
    // The default bar is 12% of the shortest side, so it stays in proportion on flat crates.
    const float bar = f.Float("frameWidth", std::min({size.x, size.y, size.z}) * 0.12f);
    // Origin at the bottom centre, so a crate stands on what it is placed on.
    const Vector3 c{0, size.y * 0.5f, 0};
    // The body loses a quarter of a bar on each side, so the frame stands out from it and their
    // faces don't coincide. A unit crate has a bar of 0.12 and a body of 0.94, set back by 0.03.
    AddBox(b, c, size - Vector3{bar, bar, bar} * 0.5f, body);
    if (bar <= 0)
        return;
    // Distance from the centre to a bar's middle line, chosen so that the bars' outer faces end
    // exactly at `size`: 0.5 - 0.06 = 0.44 for a unit crate.
    const Vector3 h = size * 0.5f - Vector3{bar, bar, bar} * 0.5f;
    // The two signs are reused for whichever pair of axes a bar is offset on, so four passes of
    // three bars cover the twelve edges.
    for (int sy : {-1, 1})
        for (int sz : {-1, 1}) {
            AddBox(b, c + Vector3{0, sy * h.y, sz * h.z}, {size.x, bar, bar}, frame);
            // Bars along z and y are shortened by a bar at both ends, because the full-length x
            // bars already fill the corners; a unit crate gets 0.76.
            AddBox(b, c + Vector3{sz * h.x, sy * h.y, 0}, {bar, bar, size.z - 2 * bar}, frame);
            AddBox(b, c + Vector3{sy * h.x, 0, sz * h.z}, {bar, size.y - 2 * bar, bar}, frame);
        }
}

void BuildCylinder(MeshBuilder& b, SourceFields& f) {
    const float r = Positive(f, "radius", 0.5f), h = Positive(f, "height", 1.0f);
    const int n = Segments(f, 12);
    const Color side = f.ColorValue("color"), caps = f.ColorValue("caps", side);
    const float band = f.Float("band", 0.0f);
    AddFrustum(b, {0, 0, 0}, r, r, h, n, side, caps);
    // Barrel hoops: slightly wider rings.
    if (band > 0) {
        const Color hoop = f.ColorValue("bandColor", Shade(side, 0.6f));
        // Hoops sit at 22% and 72% of the height. The 4% larger radius (0.52 on a 0.5 barrel)
        // keeps them from flickering against the side.
        for (float y : {h * 0.22f, h * 0.72f})
            AddFrustum(b, {0, y, 0}, r * 1.04f, r * 1.04f, band, n, hoop, hoop);
    } else {
        // The colour is dropped; the read is made only for its effect on `f`, so bandColor is
        // consumed whether or not there is a band.
        f.ColorValue("bandColor", side);
    }
}

void BuildBall(MeshBuilder& b, SourceFields& f) {
    // Raising the centre by the radius makes the ball rest on y = 0.
    const float r = Positive(f, "radius", 0.5f);
    AddIcosphere(b, {0, r, 0}, {r, r, r}, f.Int("subdivisions", 1), 0.0f, 1, f.ColorValue("color"));
}

void BuildRock(MeshBuilder& b, SourceFields& f) {
    // The centre is later placed at 0.7 of the vertical radius, so 30% of that radius lies below y
    // = 0: 0.21 with the default 0.7, before jitter.
    const Vector3 radii = f.Vector("radii", {1, 0.7f, 0.9f});
    const int subdivisions = f.Int("subdivisions", 1);
    // Each subdivision of an icosphere quadruples its 20 triangles, so the limit of 3 already
    // means 1280.
    if (subdivisions < 0 || subdivisions > 3)
        f.Fail("subdivisions", "must be between 0 and 3");
    const float jitter = f.Float("jitter", 0.2f);
    const int seed = f.Int("seed", 1);
    // Sunk a little so it sits in the ground without a visible gap.
    AddIcosphere(b, {0, radii.y * 0.7f, 0}, radii, subdivisions, jitter, static_cast<uint64_t>(seed),
                 f.ColorValue("color"));
}

void BuildTree(MeshBuilder& b, SourceFields& f) {
    const std::string style = f.Choice("style", {"pine", "round"});
    const float trunkHeight = Positive(f, "trunkHeight", 1.2f),
                trunkRadius = Positive(f, "trunkRadius", 0.2f);
    const float crownHeight = Positive(f, "crownHeight", 3.0f),
                crownRadius = Positive(f, "crownRadius", 1.3f);
    const int n = Segments(f, 7);
    const Color trunk = f.ColorValue("trunk"), crown = f.ColorValue("crown");
    // Used by both styles: the number of stacked cones of a pine, or one main ball plus tiers - 1
    // smaller ones for a round tree.
    const int tiers = f.Int("tiers", 3);
    const int seed = f.Int("seed", 1);
    if (tiers < 1 || tiers > 6)
        f.Fail("tiers", "must be between 1 and 6");
    // The trunk runs a fifth of the crown's height into the crown, so no gap shows beneath it: 1.2
    // + 0.6 = 1.8 by default.
    AddFrustum(b, {0, 0, 0}, trunkRadius, trunkRadius * 0.75f, trunkHeight + crownHeight * 0.2f, n, trunk,
               trunk);
    if (style == "pine") {
        for (int i = 0; i < tiers; ++i) {
            const float k = static_cast<float>(i) / tiers;
            // Cones are 1.6 times their even share of the crown but start only 0.75 of a share
            // apart, so they overlap. By default they are 1.6 high and start at 1.2, 1.95 and 2.7,
            // ending at 4.3.
            const float tierHeight = crownHeight / tiers * 1.6f;
            const float y = trunkHeight + crownHeight * k * 0.75f;
            const float r = crownRadius * (1.0f - 0.28f * i);
            AddFrustum(b, {0, y, 0}, r, 0, tierHeight, n, Shade(crown, 1.0f + 0.07f * i), Shade(crown, 0.8f));
        }
    } else {
        // Draws are taken in a fixed order for each ball: angle, height, radius. Changing that
        // order or adding a draw reshapes existing round trees that have more than one tier.
        SeededRandom random(static_cast<uint64_t>(seed));
        const Vector3 main{0, trunkHeight + crownHeight * 0.5f, 0};
        AddIcosphere(b, main, {crownRadius, crownHeight * 0.5f, crownRadius}, 1, 0.12f, seed, crown);
        for (int i = 0; i < tiers - 1; ++i) {
            const float a = random.Range(0, 2 * Engine::Mathf::PI);
            const Vector3 at =
                main + Vector3{std::cos(a) * crownRadius * 0.6f, random.Range(-0.2f, 0.3f) * crownHeight,
                               std::sin(a) * crownRadius * 0.6f};
            const float r = crownRadius * random.Range(0.45f, 0.65f);
            // The seed moves by 17 per ball so their jitter differs from the main one and from
            // each other: seed 1 gives 18, 35 and so on.
            AddIcosphere(b, at, {r, r, r}, 1, 0.1f, seed + 17 * (i + 1), Shade(crown, 1.08f));
        }
    }
}

}  // namespace Tolvar::Tools

namespace Tolvar::Tools {

void BuildCoin(MeshBuilder& b, SourceFields& f) {
    const float r = f.Float("radius", 0.45f), t = f.Float("thickness", 0.1f);
    if (!(r > 0.05f) || !(t > 0.01f))
        f.Fail("radius", "radius and thickness must be positive");
    const int n = f.Int("segments", 16);
    if (n < 6 || n > 48)
        f.Fail("segments", "must be between 6 and 48");
    const Color gold = f.ColorValue("color"), rim = f.ColorValue("rim", Shade(gold, 0.8f));
    // Standing on its edge, faces towards -z/+z, centre at the origin (it spins about y).
    const Engine::Matrix4x4 upright = Engine::Matrix4x4::Rotate(Engine::Quaternion::AngleAxis(90, {1, 0, 0}));
    // Half thickness and bevel. At thickness 0.1 they are 0.05 and 0.035, leaving a straight edge
    // from -0.015 to 0.015.
    const float h = t * 0.5f, c = t * 0.35f;
    // The profile starts and ends on the axis, which closes both faces. Its six points make five
    // bands, matched in order by the five colours: face, bevel, edge, bevel, face.
    AddLathe(b, {{0, -h}, {r - c, -h}, {r, -h + c}, {r, h - c}, {r - c, h}, {0, h}}, n,
             {gold, rim, rim, rim, gold}, upright);
    // A raised boss on each face.
    AddLathe(b, {{0, -h - 0.02f}, {r * 0.55f, -h - 0.02f}, {r * 0.55f, h + 0.02f}, {0, h + 0.02f}}, n,
             {Shade(gold, 1.08f), rim, Shade(gold, 1.08f)}, upright);
}

void BuildPad(MeshBuilder& b, SourceFields& f) {
    const float w = f.Float("width", 3.0f), l = f.Float("length", 4.0f), h = f.Float("height", 0.06f);
    if (!(w > 0.2f) || !(l > 0.2f) || !(h > 0.005f))
        f.Fail("width", "width, length and height must be positive");
    const int chevrons = f.Int("chevrons", 3);
    if (chevrons < 0 || chevrons > 8)
        f.Fail("chevrons", "must be between 0 and 8");
    const Color base = f.ColorValue("color"), mark = f.ColorValue("mark");
    // Lies on the road surface from z = 0 to z = length; chevrons point along +z (the arms trail
    // back from the tip: a positive yaw turns +x towards -z).
    AddBox(b, {0, h * 0.5f, l * 0.5f}, {w, h, l}, base);
    for (int i = 0; i < chevrons; ++i) {
        // The division by `chevrons` is only reached when there is at least one. Three on a length
        // of 4 have z at about 0.86, 2 and 3.14.
        const float z = l * (i + 0.75f) / (chevrons + 0.5f), arm = w * 0.36f, bar = 0.22f * l / chevrons;
        for (float s : {-1.0f, 1.0f}) {
            MeshBuilder one;
            AddBox(one, {0, 0, 0}, {arm, h * 0.6f, bar}, mark);
            // The arm is built at the origin so it turns about its own middle. Its height of 0.6h,
            // centred 0.3h above the pad, puts its underside exactly on the top. The sideways
            // shift of 0.42 arm is about half the arm's width once turned by 35 degrees, so the
            // two inner ends meet at the centre line.
            const Engine::Matrix4x4 m =
                Engine::Matrix4x4::TRS({s * arm * 0.42f, h + h * 0.3f, z - arm * 0.28f},
                                       Engine::Quaternion::Euler(0, s * 35.0f, 0), {1, 1, 1});
            b.Append(one, m);
        }
    }
}

}  // namespace Tolvar::Tools
