#pragma once
// Road pieces: a cross-section (asphalt, kerbs, barriers, slab underneath) swept along a path.
// A piece starts at the origin heading +z; its exit pose says where the next piece attaches.
#include "tools/content/mesh_builder.h"

namespace Tolvar::Tools {

struct RoadProfile {
    float width = 6.0f;      // asphalt, kerb to kerb
    float thickness = 0.5f;  // below the driving surface
    float kerbWidth = 0.5f;
    float kerbHeight = 0.08f;
    float stripeLength = 2.0f;  // kerb colours alternate every stripe
    float edgeHeight = 0.6f;    // barrier height above the surface; 0 for no barrier
    float edgeWidth = 0.3f;
    float lineWidth = 0.15f;  // dashed centre line; 0 for none
    Engine::Color asphalt{0.3f, 0.31f, 0.34f};
    Engine::Color kerbA{0.9f, 0.25f, 0.2f};
    Engine::Color kerbB{0.96f, 0.96f, 0.96f};
    Engine::Color edge{0.87f, 0.89f, 0.91f};
    Engine::Color side{0.23f, 0.24f, 0.26f};
    Engine::Color line{0.96f, 0.94f, 0.86f};

    float HalfWidthOuter() const { return width * 0.5f + kerbWidth + (edgeHeight > 0 ? edgeWidth : 0.0f); }
};

struct PieceExit {
    float length = 0;          // along the centre line
    Engine::Vector3 position;  // where the next piece starts
    float yaw = 0;             // its heading in degrees about +y (positive turns right)
};

// What a block needs to know about a road piece: its centre line, for navigation points.
struct RoadPath {
    enum class Kind { Straight, Turn, Ramp } kind = Kind::Straight;
    float length = 0;  // straight and ramp: along z; turn: the radius is used instead
    float radius = 0;
    float angle = 0;   // turn, degrees, positive right
    float height = 0;  // ramp
    PieceExit exit;
};
// Point on the centre line (driving surface) at fraction t in 0..1 of the piece.
Engine::Vector3 CentreLine(const RoadPath& path, float t);

PieceExit BuildStraightRoad(MeshBuilder& b, const RoadProfile& profile, float length);
// angle in degrees; positive turns right (+x), negative left.
PieceExit BuildTurnRoad(MeshBuilder& b, const RoadProfile& profile, float radius, float angle);
// A kicker rising from the surface to `height` over `length`, its sides reaching down to the base.
PieceExit BuildRampRoad(MeshBuilder& b, const RoadProfile& profile, float length, float height);

}  // namespace Tolvar::Tools
