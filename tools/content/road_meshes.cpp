#include "tools/content/road_meshes.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Tolvar::Tools {

using Engine::Color;
using Engine::Vector2;
using Engine::Vector3;

namespace {

struct PathSample {
    Vector3 position;
    Vector3 right;
    float bottom;    // section bottom, relative to position.y
    float distance;  // along the centre line
};

struct SectionEdge {
    Vector2 a, b;
    int colorKind;  // 0 fixed colour, 1 kerb stripe, 2 centre dash
    Color color;
};

// Counter-clockwise in (x right, y up), so each edge's outward side is to its right.
std::vector<SectionEdge> Section(const RoadProfile& p, float bottom) {
    const float w = p.width * 0.5f, k = w + p.kerbWidth, e = p.HalfWidthOuter();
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

Vector3 At(const PathSample& s, Vector2 q, float y) {
    return s.position + s.right * q.x + Vector3{0, y, 0};
}

void Sweep(MeshBuilder& b, const RoadProfile& p, const std::vector<PathSample>& path) {
    for (size_t i = 0; i + 1 < path.size(); ++i) {
        const PathSample &s0 = path[i], &s1 = path[i + 1];
        const std::vector<SectionEdge> e0 = Section(p, s0.bottom), e1 = Section(p, s1.bottom);
        const bool stripe = (i % 2) == 0;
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
        for (const SectionEdge& e : Section(p, s.bottom)) {
            if (e.a.x <= e.b.x)
                continue;  // bottom edge and verticals
            const Vector3 a = At(s, e.a, e.a.y), bb = At(s, e.b, e.b.y);
            const Vector3 ab = At(s, e.a, s.bottom), bbb = At(s, e.b, s.bottom);
            if (end == 0)
                b.Quad(a, ab, bbb, bb, p.side);
            else
                b.Quad(a, bb, bbb, ab, p.side);
        }
    }
}

int SegmentsFor(float length, float stripe) {
    // An even count keeps the kerb pattern continuous from piece to piece.
    int n = static_cast<int>(std::round(length / std::max(stripe, 0.1f)));
    n = std::max(2, n + (n % 2));
    return n;
}

}  // namespace

Vector3 CentreLine(const RoadPath& path, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    switch (path.kind) {
        case RoadPath::Kind::Straight:
            return {0, 0, path.length * t};
        case RoadPath::Kind::Ramp:
            return {0, path.height * t * t, path.length * t};
        case RoadPath::Kind::Turn: {
            const float side = path.angle >= 0 ? 1.0f : -1.0f;
            const float phi = std::fabs(path.angle) * Engine::Mathf::Deg2Rad * t;
            return {side * path.radius * (1 - std::cos(phi)), 0, path.radius * std::sin(phi)};
        }
    }
    return {};
}

PieceExit BuildStraightRoad(MeshBuilder& b, const RoadProfile& p, float length) {
    const int n = SegmentsFor(length, p.stripeLength);
    std::vector<PathSample> path;
    for (int i = 0; i <= n; ++i) {
        const float z = length * static_cast<float>(i) / static_cast<float>(n);
        path.push_back({{0, 0, z}, {1, 0, 0}, -p.thickness, z});
    }
    Sweep(b, p, path);
    return {length, {0, 0, length}, 0};
}

PieceExit BuildTurnRoad(MeshBuilder& b, const RoadProfile& p, float radius, float angle) {
    const float side = angle >= 0 ? 1.0f : -1.0f;
    const float total = std::fabs(angle) * Engine::Mathf::Deg2Rad;
    const float length = radius * total;
    const int n =
        std::max(SegmentsFor(length, p.stripeLength), static_cast<int>(std::ceil(std::fabs(angle) / 7.5f)));
    const Vector3 center{side * radius, 0, 0};
    std::vector<PathSample> path;
    for (int i = 0; i <= n; ++i) {
        const float phi = total * static_cast<float>(i) / static_cast<float>(n);
        // Heading yaw is side * phi; right is +x rotated by that yaw.
        const Vector3 right{std::cos(phi), 0, -side * std::sin(phi)};
        path.push_back({center - right * (side * radius), right, -p.thickness, radius * phi});
    }
    Sweep(b, p, path);
    const Vector3 exit = path.back().position;
    return {length, {exit.x, 0, exit.z}, side * std::fabs(angle)};
}

PieceExit BuildRampRoad(MeshBuilder& b, const RoadProfile& p, float length, float height) {
    const int n = 10;
    std::vector<PathSample> path;
    float distance = 0;
    Vector3 previous;
    for (int i = 0; i <= n; ++i) {
        const float t = static_cast<float>(i) / n;
        const Vector3 at{0, height * t * t, length * t};
        if (i > 0)
            distance += Vector3::Distance(at, previous);
        previous = at;
        path.push_back({at, {1, 0, 0}, -p.thickness - at.y, distance});
    }
    Sweep(b, p, path);
    return {distance, {0, height, length}, 0};
}

}  // namespace Tolvar::Tools
