/*
 * Builds road and ground meshes by sampling a centre line and sweeping a cross-section along it.
 * PathAt is the single source of the line's shape: BuildRoad, BuildVerge and ExitOf all ask it, so
 * mesh, ground and exit pose agree. BuildRoad picks the sample positions, gives each one a
 * position, axes, width and underside, and hands the list to Sweep, which joins neighbouring
 * sections and caps both ends. A piece starts at the origin heading along +z, and t runs from 0 to
 * 1 over it.
 */
#include "tools/content/road_meshes.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Tolvar::Tools {

using Engine::Color;
using Engine::Vector2;
using Engine::Vector3;

namespace {

constexpr float Pi = Engine::Mathf::PI;

// One cross-section placed in space. Right and up span its plane, so a loop can turn the section
// over while other pieces keep up vertical.
struct PathSample {
    Vector3 position;
    Vector3 right;
    float bottom;     // section bottom, relative to position along up
    float halfWidth;  // half the asphalt width
    Vector3 up{0, 1, 0};
    bool stripe = true;  // which kerb colour the segment starting here takes
};

// One edge of the outline, from a to b. The colour field counts only for kind 0; the other kinds
// are coloured in Sweep, where the stripe is known.
struct SectionEdge {
    Vector2 a, b;
    int colorKind;  // 0 fixed colour, 1 kerb stripe, 2 centre dash
    Color color;
};

// Counter-clockwise in (x right, y up), so each edge's outward side is to its right.
std::vector<SectionEdge> Section(const RoadProfile& p, float bottom, float w) {
    // Half-widths measured from the centre: w is the asphalt, k the outer side of the kerb, e the
    // outer side of the whole section.
    const float k = w + p.kerbWidth, e = w + p.Rim();
    // Without a raised edge the side wall stops at the kerb's height. The outline then closes only
    // if Rim() equals the kerb width, as no edge joins e to k.
    const float top = p.edgeHeight > 0 ? p.edgeHeight : p.kerbHeight, l = p.lineWidth * 0.5f;
    std::vector<SectionEdge> s;
    auto add = [&](Vector2 a, Vector2 b, int kind, Color c) { s.push_back({a, b, kind, c}); };
    add({-e, bottom}, {e, bottom}, 0, p.side);
    add({e, bottom}, {e, top}, 0, p.edgeHeight > 0 ? p.edge : p.side);
    if (p.edgeHeight > 0) {
        add({e, top}, {k, top}, 0, p.edge);
        add({k, top}, {k, p.kerbHeight}, 0, p.edge);
    }
    add({k, p.kerbHeight}, {w, p.kerbHeight}, 1, {});
    add({w, p.kerbHeight}, {w, 0}, 1, {});
    // l is half the centre line's width. With no line, the asphalt is a single edge, which changes
    // the number of edges but does so for the whole piece.
    if (l > 0) {
        add({w, 0}, {l, 0}, 0, p.asphalt);
        add({l, 0}, {-l, 0}, 2, {});
        add({-l, 0}, {-w, 0}, 0, p.asphalt);
    } else {
        add({w, 0}, {-w, 0}, 0, p.asphalt);
    }
    add({-w, 0}, {-w, p.kerbHeight}, 1, {});
    add({-w, p.kerbHeight}, {-k, p.kerbHeight}, 1, {});
    if (p.edgeHeight > 0) {
        add({-k, p.kerbHeight}, {-k, top}, 0, p.edge);
        add({-k, top}, {-e, top}, 0, p.edge);
    }
    add({-e, top}, {-e, bottom}, 0, p.edgeHeight > 0 ? p.edge : p.side);
    return s;
}

// The height is passed apart from q, whose y is not used, so that the end caps can drop an edge's
// corner to the underside.
Vector3 At(const PathSample& s, Vector2 q, float y) {
    return s.position + s.right * q.x + s.up * y;
}

// Needs at least one sample, because the caps read the first and the last.
void Sweep(MeshBuilder& b, const RoadProfile& p, const std::vector<PathSample>& path) {
    for (size_t i = 0; i + 1 < path.size(); ++i) {
        const PathSample &s0 = path[i], &s1 = path[i + 1];
        // Edges are paired by index. That works because their number and order depend on the
        // profile alone, not on the width or underside that vary between samples.
        const std::vector<SectionEdge> e0 = Section(p, s0.bottom, s0.halfWidth),
                                       e1 = Section(p, s1.bottom, s1.halfWidth);
        const bool stripe = s0.stripe;
        for (size_t k = 0; k < e0.size(); ++k) {
            Color c = e0[k].color;
            if (e0[k].colorKind == 1)
                c = stripe ? p.kerbA : p.kerbB;
            if (e0[k].colorKind == 2)
                c = stripe ? p.line : p.asphalt;
            b.Quad(At(s0, e0[k].a, e0[k].a.y), At(s0, e0[k].b, e0[k].b.y), At(s1, e1[k].b, e1[k].b.y),
                   At(s1, e1[k].a, e1[k].a.y), c);
        }
    }
    // End caps: the section is flat-bottomed and x-monotone on top, so each sloped or level top
    // edge closes down to the bottom as one quad.
    for (int end = 0; end < 2; ++end) {
        const PathSample& s = end == 0 ? path.front() : path.back();
        for (const SectionEdge& e : Section(p, s.bottom, s.halfWidth)) {
            if (e.a.x <= e.b.x)
                continue;  // bottom edge and verticals
            const Vector3 a = At(s, e.a, e.a.y), bb = At(s, e.b, e.b.y);
            const Vector3 ab = At(s, e.a, s.bottom), bbb = At(s, e.b, s.bottom);
            // The two caps face opposite ways, so their corners run in opposite orders.
            if (end == 0)
                b.Quad(a, ab, bbb, bb, p.side);
            else
                b.Quad(a, bb, bbb, ab, p.side);
        }
    }
}

// Rounds an odd count up and gives at least 2: 7 becomes 8, 0 becomes 2.
int Even(int n) {
    return std::max(2, n + (n % 2));
}

// A stripe length below 0.1 counts as 0.1, which also keeps a zero from dividing. A length of 10
// with stripes of 1.5 gives 6.67, rounded to 7, then made even: 8.
int SegmentsFor(float length, float stripe) {
    // An even count keeps the kerb pattern continuous from piece to piece.
    return Even(static_cast<int>(std::round(length / std::max(stripe, 0.1f))));
}

// Appends n even steps. When the list already holds samples, the first one is left out, as it is
// the last of the stretch before; a repeat would add a segment of no length and shift the stripes.
void Uniform(std::vector<float>& ts, float from, float to, int n) {
    for (int i = ts.empty() ? 0 : 1; i <= n; ++i)
        ts.push_back(from + (to - from) * static_cast<float>(i) / n);
}

// The sample positions along a piece.
std::vector<float> SamplesOf(const RoadPath& path, float stripe) {
    std::vector<float> ts;
    const int n = SegmentsFor(path.length, stripe);
    switch (path.kind) {
        case RoadPath::Kind::Straight:
            Uniform(ts, 0, 1, n);
            break;
        case RoadPath::Kind::Turn: {
            // A turn's length comes from its radius and angle, not from path.length. Segments span
            // at most 7.5 degrees, so a right angle has at least 12.
            const float length = path.radius * std::fabs(path.angle) * Engine::Mathf::Deg2Rad;
            Uniform(ts, 0, 1,
                    Even(std::max(SegmentsFor(length, stripe),
                                  static_cast<int>(std::ceil(std::fabs(path.angle) / 7.5f)))));
            break;
        }
        case RoadPath::Kind::Ramp:
            Uniform(ts, 0, 1, 10);
            break;
        case RoadPath::Kind::Slope:
            Uniform(ts, 0, 1, Even(std::max(n, 12)));
            break;
        case RoadPath::Kind::Hill:
            Uniform(ts, 0, 1, Even(std::max(n, 12 * path.count)));
            break;
        case RoadPath::Kind::SBend:
            Uniform(ts, 0, 1, Even(std::max(n, 16)));
            break;
        case RoadPath::Kind::Loop:
            // Fine enough that the top, a quarter of the length in radius, stays round.
            Uniform(ts, 0, 1, Even(std::max(n, 160)));
            break;
        case RoadPath::Kind::Narrow: {
            // Samples exactly where each change of width starts and ends, so the barriers bend there.
            const float a = path.taper / path.length;
            // Needs a taper above 0 and below half the length. Both tapers use the same k, so
            // together they add an even number, and with the even middle the total stays even.
            // Length 30, taper 6 and stripe 1 give 6 + 18 + 6 segments.
            const int k = std::max(4, static_cast<int>(std::round(path.taper / std::max(stripe, 0.1f))));
            Uniform(ts, 0, a, k);
            Uniform(ts, a, 1 - a, SegmentsFor(path.length - 2 * path.taper, stripe));
            Uniform(ts, 1 - a, 1, k);
            break;
        }
    }
    return ts;
}

// Each curve takes 0 to 0 and 1 to 1, so the choice changes the shape of a slope but not its exit
// height. Halfway, Smooth and Linear give 0.5, In gives 0.25 and Out gives 0.75.
float Ease(SlopeCurve curve, float t) {
    switch (curve) {
        case SlopeCurve::Smooth:
            return (1 - std::cos(Pi * t)) * 0.5f;
        case SlopeCurve::In:
            return t * t;
        case SlopeCurve::Out:
            return 1 - (1 - t) * (1 - t);
        case SlopeCurve::Linear:
            return t;
    }
    return t;
}

// Yaw 0 heads along +z with right at +x; yaw 90 heads along +x with right at -z.
Vector3 RightOf(float yaw) {
    const float a = yaw * Engine::Mathf::Deg2Rad;
    return {std::cos(a), 0, -std::sin(a)};
}

// A falling slope ends below its start, so its underside is measured from the end: height -3 with
// depth 1 puts the bottom at -4.
float LowestSurface(const RoadPath& path) {
    return path.kind == RoadPath::Kind::Slope ? std::min(0.0f, path.height) : 0.0f;
}

// How far the narrowing has gone at t: 0 full width, 1 the narrow width.
float Narrowing(const RoadPath& path, float t) {
    const float a = path.taper / path.length;
    // Narrow at the start: begins at 1 and opens to 0 over the taper. The End case is its mirror
    // image.
    if (path.narrowEnds == RoadPath::NarrowEnds::Start)
        return t >= a ? 0.0f : 1 - Ease(SlopeCurve::Smooth, t / a);
    if (path.narrowEnds == RoadPath::NarrowEnds::End)
        return t <= 1 - a ? 0.0f : Ease(SlopeCurve::Smooth, (t - (1 - a)) / a);
    // Otherwise both ends have full width and the middle is narrow. With a = 0.2, t = 0.1 is
    // halfway through the first taper and gives 0.5.
    if (t <= a)
        return Ease(SlopeCurve::Smooth, t / a);
    if (t >= 1 - a)
        return Ease(SlopeCurve::Smooth, (1 - t) / a);
    return 1;
}

// The sideways move is confined to the middle half of the loop: 0 up to u = 0.25, 0.5 at the top,
// 1 from u = 0.75 on. The road therefore enters and leaves without drifting sideways.
float LoopShift(float u) {
    const float v = std::clamp((u - 0.25f) / 0.5f, 0.0f, 1.0f);
    return v * v * (3 - 2 * v);
}

// Pitch in radians at fraction u: the curvature (its derivative) is zero at both ends.
float LoopPitch(float u) {
    // Runs from 0 through Pi at u = 0.5, where the road is upside down, to 2 Pi at the end.
    return 2 * Pi * u - std::sin(2 * Pi * u);
}

// Adds up the direction given by LoopPitch, so path.length is the length of the loop before the
// sideways shift. The exit does not return to z = 0: it lies about 0.44 of the length ahead, near
// z = 44 for a length of 100.
Vector3 LoopAt(const RoadPath& path, float t) {
    // Midpoint sums of the climb; exact enough at 256 steps over the whole loop.
    const int n = std::max(1, static_cast<int>(std::ceil(256 * t)));
    float y = 0, z = 0;
    for (int i = 0; i < n; ++i) {
        const float phi = LoopPitch((static_cast<float>(i) + 0.5f) / n * t);
        y += std::sin(phi);
        z += std::cos(phi);
    }
    const float step = path.length * t / n;
    // Level again at the end (the sums cancel to rounding), so pieces chain exactly.
    return {path.shift * LoopShift(t), t >= 1 ? 0.0f : y * step, z * step};
}

}  // namespace

// The derivative of LoopAt, normalised. It has to change together with LoopShift: 6v(1 - v) is the
// slope of its curve, and the division by 0.5 accounts for v covering only half of the range.
Vector3 LoopTangent(const RoadPath& path, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    const float phi = LoopPitch(t), v = (t - 0.25f) / 0.5f;
    const float dx = v > 0 && v < 1 ? path.shift * 6 * v * (1 - v) / 0.5f : 0.0f;
    return Vector3{dx, path.length * std::sin(phi), path.length * std::cos(phi)}.Normalized();
}

// Gives position, yaw in degrees and narrowing at t, which is clamped to 0..1.
PathPoint PathAt(const RoadPath& path, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    const float z = path.length * t;
    switch (path.kind) {
        case RoadPath::Kind::Straight:
            return {{0, 0, z}, 0, 0};
        // The square makes a ramp start level and end at its steepest: height 1.5 is only 0.375 at
        // the halfway point.
        case RoadPath::Kind::Ramp:
            return {{0, path.height * t * t, z}, 0, 0};
        case RoadPath::Kind::Slope:
            return {{0, path.height * Ease(path.curve, t), z}, 0, 0};
        // path.count full waves, each starting and ending at height 0; two waves peak at t = 0.25
        // and 0.75.
        case RoadPath::Kind::Hill:
            return {{0, path.height * (1 - std::cos(2 * Pi * path.count * t)) * 0.5f, z}, 0, 0};
        case RoadPath::Kind::SBend: {
            // dx is the sideways speed against path.length forwards, so the yaw follows the curve
            // and is back at zero at the ends. Shift 4 over length 20 turns about 17.4 degrees at
            // the middle.
            const float dx = path.shift * Pi * 0.5f * std::sin(Pi * t);
            return {{path.shift * (1 - std::cos(Pi * t)) * 0.5f, 0, z},
                    std::atan2(dx, path.length) * Engine::Mathf::Rad2Deg,
                    0};
        }
        case RoadPath::Kind::Narrow:
            return {{0, 0, z}, 0, Narrowing(path, t)};
        case RoadPath::Kind::Loop:
            return {LoopAt(path, t), 0, 0};
        case RoadPath::Kind::Turn: {
            // The circle's centre lies at x = side * radius, z = 0. Radius 12 with angle -90 exits
            // at (-12, 0, 12) with yaw -90.
            const float side = path.angle >= 0 ? 1.0f : -1.0f;
            const float degrees = std::fabs(path.angle) * t;
            // Exact at whole right angles, so exits chain without drift.
            if (degrees == 90.0f)
                return {{side * path.radius, 0, path.radius}, side * degrees, 0};
            const float phi = degrees * Engine::Mathf::Deg2Rad;
            return {{side * path.radius * (1 - std::cos(phi)), 0, path.radius * std::sin(phi)},
                    side * degrees,
                    0};
        }
    }
    return {};
}

// Straight, narrow and turn pieces have an exact length. The others are measured as 512 chords,
// which makes the result very slightly short.
PieceExit ExitOf(const RoadPath& path) {
    const PathPoint end = PathAt(path, 1);
    float length = 0;
    if (path.kind == RoadPath::Kind::Straight || path.kind == RoadPath::Kind::Narrow) {
        length = path.length;
    } else if (path.kind == RoadPath::Kind::Turn) {
        length = path.radius * std::fabs(path.angle) * Engine::Mathf::Deg2Rad;
    } else {
        Vector3 previous = PathAt(path, 0).position;
        for (int i = 1; i <= 512; ++i) {
            const Vector3 at = PathAt(path, static_cast<float>(i) / 512).position;
            length += Vector3::Distance(at, previous);
            previous = at;
        }
    }
    return {length, end.position, end.yaw};
}

PieceExit BuildRoad(MeshBuilder& b, const RoadProfile& p, const RoadPath& path) {
    // One flat underside for the whole piece, in the piece's own space. Each sample stores it
    // relative to its own height: bottom -0.5 under a ramp that has climbed to 1.5 becomes -2.
    const float bottom = LowestSurface(path) - (path.depth > 0 ? path.depth : p.thickness);
    std::vector<PathSample> samples;
    float along = 0;
    for (float t : SamplesOf(path, p.stripeLength)) {
        const PathPoint at = PathAt(path, t);
        // at.width is 0 except on narrow pieces, which leaves the profile's width. Width 8
        // narrowing to 5 gives 6.5 halfway.
        const float width = p.width + (path.width - p.width) * at.width;
        PathSample s{at.position, RightOf(at.yaw), bottom - at.position.y, width * 0.5f};
        s.stripe = samples.size() % 2 == 0;
        if (path.kind == RoadPath::Kind::Loop) {
            // The section turns over with the road: across stays level, up leans into the loop.
            const Vector3 forward = LoopTangent(path, t);
            // Takes the forward part out of the x axis, so right stays square to the road while
            // the loop shifts sideways.
            s.right = (Vector3{1, 0, 0} - forward * forward.x).Normalized();
            s.up = Vector3::Cross(forward, s.right);
            // Measured along the turning up axis, so the loop is a band of constant thickness
            // instead of a solid reaching down to the ground.
            s.bottom = -(path.depth > 0 ? path.depth : p.thickness);
            if (!samples.empty())
                along += Vector3::Distance(at.position, samples.back().position);
            // The sideways shift makes some segments longer than others, so stripes go by distance
            // travelled instead of sample number. The 0.01 keeps a sum just short of a whole
            // stripe, such as 2.9999, from being cut down to 2.
            s.stripe = static_cast<int>(along / std::max(p.stripeLength, 0.1f) + 0.01f) % 2 == 0;
        }
        samples.push_back(s);
    }
    Sweep(b, p, samples);
    return ExitOf(path);
}

// Leaves the kind unset, so it relies on RoadPath starting out as a straight.
PieceExit BuildStraightRoad(MeshBuilder& b, const RoadProfile& p, float length) {
    RoadPath path;
    path.length = length;
    return BuildRoad(b, p, path);
}

// A positive angle turns right, a negative one left. path.length is left alone, as turns do not
// use it.
PieceExit BuildTurnRoad(MeshBuilder& b, const RoadProfile& p, float radius, float angle) {
    RoadPath path;
    path.kind = RoadPath::Kind::Turn;
    path.radius = radius;
    path.angle = angle;
    return BuildRoad(b, p, path);
}

PieceExit BuildRampRoad(MeshBuilder& b, const RoadProfile& p, float length, float height) {
    RoadPath path;
    path.kind = RoadPath::Kind::Ramp;
    path.length = length;
    path.height = height;
    return BuildRoad(b, p, path);
}

// Lays a flat checkered slab along the path. Only the path's x, z and yaw are used; heights come
// from the style, so the ground stays level under ramps and hills. The tile size must not be zero.
void BuildVerge(MeshBuilder& b, const RoadPath& path, const VergeStyle& s) {
    const float length = ExitOf(path).length;
    int n = std::max(1, static_cast<int>(std::round(length / s.tile)));
    if (path.kind == RoadPath::Kind::Turn)
        n = std::max(n, static_cast<int>(std::ceil(std::fabs(path.angle) / 7.5f)));
    if (path.kind == RoadPath::Kind::SBend)
        n = std::max(n, 12);
    const int m = std::max(1, static_cast<int>(std::round(2 * s.halfWidth / s.tile)));
    const float bottom = s.top - s.thickness;
    // Corner (i along, j across) on the top or the bottom.
    // A turn as wide inside as its radius closes on its centre: those corners are that one point,
    // so the faces meeting there fan out from it without slivers.
    const float side = path.angle >= 0 ? 1.0f : -1.0f;
    const bool closesOnCentre = path.kind == RoadPath::Kind::Turn && s.halfWidth == path.radius;
    auto corner = [&](int i, int j, float y) {
        const PathPoint at = PathAt(path, static_cast<float>(i) / n);
        // The inner side of a right turn is the last column, that of a left turn the first.
        if (closesOnCentre && j == (side > 0 ? m : 0))
            return Vector3{side * path.radius, y, 0};
        const float x = -s.halfWidth + 2 * s.halfWidth * static_cast<float>(j) / m;
        const Vector3 p = at.position + RightOf(at.yaw) * x;
        return Vector3{p.x, y, p.z};
    };
    // Tiles follow the centre line's distance, so a turn's checker keeps its rows.
    const int perTile = std::max(1, static_cast<int>(std::round(n * s.tile / length)));
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < m; ++j)
            b.Quad(corner(i, j, s.top), corner(i + 1, j, s.top), corner(i + 1, j + 1, s.top),
                   corner(i, j + 1, s.top), ((i / perTile) + j) % 2 ? s.colorB : s.colorA);
        // The underside has one colour, so a single quad spans the full width.
        b.Quad(corner(i, 0, bottom), corner(i, m, bottom), corner(i + 1, m, bottom), corner(i + 1, 0, bottom),
               s.side);
        b.Quad(corner(i, 0, s.top), corner(i, 0, bottom), corner(i + 1, 0, bottom), corner(i + 1, 0, s.top),
               s.side);
        b.Quad(corner(i, m, s.top), corner(i + 1, m, s.top), corner(i + 1, m, bottom), corner(i, m, bottom),
               s.side);
    }
    // Closes the start and the end of the slab, split at the same columns as the top so that their
    // corners meet.
    for (int j = 0; j < m; ++j) {
        b.Quad(corner(0, j, s.top), corner(0, j + 1, s.top), corner(0, j + 1, bottom), corner(0, j, bottom),
               s.side);
        b.Quad(corner(n, j, s.top), corner(n, j, bottom), corner(n, j + 1, bottom), corner(n, j + 1, s.top),
               s.side);
    }
}

}  // namespace Tolvar::Tools
