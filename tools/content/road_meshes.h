#pragma once
// Road pieces: a cross-section (asphalt, kerbs, barriers, slab underneath) swept along a path.
// A piece starts at the origin heading +z; its exit pose says where the next piece attaches.
// Every kind is one function of t in 0..1 (position, heading, asphalt width), so the mesh, the
// navigation points and the exit all come from the same curve.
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

    float Rim() const { return kerbWidth + (edgeHeight > 0 ? edgeWidth : 0.0f); }  // kerb + barrier
    float HalfWidthOuter() const { return width * 0.5f + Rim(); }
};

struct PieceExit {
    float length = 0;          // along the centre line
    Engine::Vector3 position;  // where the next piece starts
    float yaw = 0;             // its heading in degrees about +y (positive turns right)
};

// How a slope's height follows its length.
enum class SlopeCurve {
    Smooth,  // level at both ends (a hill side)
    In,      // level at the start, steepest at the end (a kicker)
    Out,     // steepest at the start, level at the end (a landing)
    Linear
};

// A road piece's centre line. Lengths in metres, angles in degrees.
struct RoadPath {
    enum class Kind { Straight, Turn, Ramp, Slope, Hill, SBend, Narrow, Loop } kind = Kind::Straight;
    float length = 0;  // along z (every kind but turn and loop); loop: along its centre line
    float radius = 0;  // turn
    float angle = 0;   // turn, positive right
    float height = 0;  // ramp: rise; slope: rise (negative falls); hill: crest height
    int count = 1;     // hill: crests one after another
    float shift = 0;   // sbend, loop: sideways offset at the exit, positive right
    float width = 0;   // narrow: asphalt width in the middle
    float taper = 0;   // narrow: length of each change of width
    // narrow: where the narrow width is: both ends open (Both), or only the start (Start: the road
    // opens to its full width over `taper`) or only the end (End: it closes over the last `taper`),
    // so a wider road's pieces meet the common one.
    enum class NarrowEnds { Both, Start, End } narrowEnds = NarrowEnds::Both;
    SlopeCurve curve = SlopeCurve::Smooth;
    float depth = 0;  // the sides reach this far below the lowest point of the surface; 0: thickness
    PieceExit exit;
};

struct PathPoint {
    Engine::Vector3 position;  // on the driving surface, centre of the asphalt
    float yaw = 0;             // heading, degrees, positive right
    float width = 0;           // asphalt width here; 0 means the profile's
};

// A loop climbs and turns over once: its pitch runs 0 to 360 degrees with the curvature easing in
// and out (level at both ends, tightest at the top), while the road steps `shift` sideways between
// 20 % and 80 % of its length so the way out passes beside the way in.
Engine::Vector3 LoopTangent(const RoadPath& path, float t);

PathPoint PathAt(const RoadPath& path, float t);
// Point on the centre line (driving surface) at fraction t in 0..1 of the piece.
inline Engine::Vector3 CentreLine(const RoadPath& path, float t) {
    return PathAt(path, t).position;
}
// Length of the centre line, exit position and heading.
PieceExit ExitOf(const RoadPath& path);

// Sweeps the profile along the path; the returned exit is ExitOf(path).
PieceExit BuildRoad(MeshBuilder& b, const RoadProfile& profile, const RoadPath& path);

PieceExit BuildStraightRoad(MeshBuilder& b, const RoadProfile& profile, float length);
// angle in degrees; positive turns right (+x), negative left.
PieceExit BuildTurnRoad(MeshBuilder& b, const RoadProfile& profile, float radius, float angle);
// A kicker rising from the surface to `height` over `length`, its sides reaching down to the base.
PieceExit BuildRampRoad(MeshBuilder& b, const RoadProfile& profile, float length, float height);

// Flat ground following a level path (straight, turn or sbend): a slab `halfWidth` either side of
// the centre line, its top a checker of roughly square tiles of `tile` metres.
struct VergeStyle {
    float halfWidth = 12;
    float top = -0.5f;
    float thickness = 1.5f;
    float tile = 5;
    Engine::Color colorA, colorB, side;
};
void BuildVerge(MeshBuilder& b, const RoadPath& path, const VergeStyle& style);

}  // namespace Tolvar::Tools
