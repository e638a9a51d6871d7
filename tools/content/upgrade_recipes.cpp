// The upgrade pieces of a car body: bumpers, side glasses and exhausts, one mesh per level (and
// the exhaust's add-on stacks from level 1), each
// in the body's own space (origin on the ground under the body's centre, forward +z, right +x).
// Level 0 is the plain part; every level adds to the look, so an upgrade shows on the car.
#include <algorithm>
#include <cmath>

#include "engine/core/matrix.h"
#include "engine/core/quaternion.h"
#include "tools/content/piece_recipes.h"
#include "tools/content/shapes.h"

namespace Tolvar::Tools {

using Engine::Color;
using Engine::Vector2;
using Engine::Vector3;

namespace {

const Color chrome{0.86f, 0.88f, 0.91f, 1};
const Color dark{0.16f, 0.17f, 0.2f, 1};
const Color lamp{1.0f, 0.95f, 0.7f, 1};
const Color reflector{0.86f, 0.14f, 0.12f, 1};
// Glass tints by level: clear, smoked, mirrored blue, gold.
const Color tints[] = {
    {0.62f, 0.86f, 1.0f, 1}, {0.2f, 0.27f, 0.36f, 1}, {0.45f, 0.85f, 1.0f, 1}, {1.0f, 0.8f, 0.35f, 1}};

// A pipe along z, centred at `center`.
void AddPipeZ(MeshBuilder& b, Vector3 center, float radius, float length, Color side, Color caps) {
    MeshBuilder pipe;
    AddFrustum(pipe, {0, -length * 0.5f, 0}, radius, radius, length, 8, side, caps);
    b.Append(pipe, Engine::Matrix4x4::TRS(center, Engine::Quaternion::Euler(90, 0, 0), {1, 1, 1}));
}

void FrontBumper(MeshBuilder& b, const CarBodyFrame& c, int level) {
    const float z = c.chassisLength * 0.5f + 0.06f, y = c.clearance + 0.12f, w = c.width + 0.06f;
    AddBox(b, {0, y, z}, {w, 0.22f, 0.2f}, c.bumper);
    if (level >= 1) {
        // A chrome lip, a body-coloured top and a pair of fog lamps.
        AddBox(b, {0, y - 0.1f, z + 0.03f}, {w * 0.96f, 0.05f, 0.18f}, chrome);
        AddBox(b, {0, y + 0.12f, z - 0.02f}, {w * 0.98f, 0.03f, 0.16f}, c.body);
        for (float s : {-1.0f, 1.0f})
            AddBox(b, {s * c.width * 0.36f, y, z + 0.1f}, {0.16f, 0.09f, 0.03f}, lamp);
    }
    if (level >= 2) {
        // A push bar: two posts and two rails ahead of the grille.
        const float gz = z + 0.16f, low = y - 0.06f, high = c.top + 0.04f;
        const Color bar = level >= 3 ? chrome : dark;
        for (float s : {-1.0f, 1.0f})
            AddBox(b, {s * c.width * 0.22f, (low + high) * 0.5f, gz}, {0.07f, high - low, 0.07f}, bar);
        AddBox(b, {0, high, gz}, {c.width * 0.52f, 0.07f, 0.07f}, bar);
        AddBox(b, {0, (low + high) * 0.5f + 0.05f, gz}, {c.width * 0.46f, 0.05f, 0.05f}, bar);
    }
}

void BackBumper(MeshBuilder& b, const CarBodyFrame& c, int level) {
    const float z = -c.chassisLength * 0.5f - 0.06f, y = c.clearance + 0.12f, w = c.width + 0.06f;
    AddBox(b, {0, y, z}, {w, 0.22f, 0.2f}, c.bumper);
    if (level >= 1) {
        // A chrome step and two reflectors.
        AddBox(b, {0, y + 0.12f, z - 0.02f}, {w * 0.7f, 0.03f, 0.22f}, chrome);
        for (float s : {-1.0f, 1.0f})
            AddBox(b, {s * c.width * 0.4f, y + 0.02f, z - 0.1f}, {0.14f, 0.06f, 0.02f}, reflector);
    }
    if (level >= 2) {
        // A diffuser under the bar and a tow hitch.
        for (int i = -2; i <= 2; ++i)
            AddBox(b, {i * c.width * 0.12f, y - 0.13f, z - 0.02f}, {0.03f, 0.06f, 0.22f}, dark);
        AddBox(b, {0, y - 0.04f, z - 0.2f}, {0.08f, 0.06f, 0.22f}, dark);
        AddBox(b, {0, y + 0.0f, z - 0.3f}, {0.1f, 0.1f, 0.1f}, level >= 3 ? chrome : Shade(chrome, 0.8f));
    }
}

// The cabin's side at height fraction t (0 at its foot, 1 at its roof): half-width, centre z,
// length.
struct CabinSlice {
    float halfWidth, z, length, y;
};
CabinSlice Slice(const CarBodyFrame& c, float t) {
    return {(c.cabinBottomWidth + (c.cabinTopWidth - c.cabinBottomWidth) * t) * 0.5f,
            c.cabinZ + c.cabinLean * t, c.cabinLength * (1 - 0.38f * t), c.top + c.cabinHeight * t};
}

// One side pane just proud of the cabin's window band (side -1 left, +1 right).
void Glass(MeshBuilder& b, const CarBodyFrame& c, int level, float side) {
    const CabinSlice lo = Slice(c, 0.24f), hi = Slice(c, 0.76f);
    const float proud = 0.045f, thick = 0.02f;
    const Color tint = tints[std::min(level, 3)];
    const Vector3 base{side * (lo.halfWidth + proud), lo.y, lo.z};
    const Vector2 offset{side * (hi.halfWidth - lo.halfWidth), hi.z - lo.z};
    AddTaperedBox(b, base, {thick, lo.length * 0.78f}, {thick, hi.length * 0.78f}, hi.y - lo.y, offset, tint);
    // The frame: a sill, and from level 1 a chrome one with a pillar between two panes.
    const Color frame = level >= 1 ? chrome : Shade(c.body, 0.6f);
    AddBox(b, {base.x + side * 0.012f, lo.y - 0.02f, lo.z}, {thick, 0.04f, lo.length * 0.84f}, frame);
    if (level >= 1)
        AddTaperedBox(b, {base.x + side * 0.012f, lo.y, lo.z}, {thick, 0.05f}, {thick, 0.05f}, hi.y - lo.y,
                      offset, frame);
    if (level >= 2) {
        // A side mirror at the front of the cabin.
        const CabinSlice m = Slice(c, 0.3f);
        const float mz = m.z + m.length * 0.5f + 0.02f;
        AddBox(b, {side * (m.halfWidth + 0.08f), m.y, mz}, {0.12f, 0.03f, 0.04f}, dark);
        AddBox(b, {side * (m.halfWidth + 0.15f), m.y + 0.04f, mz}, {0.06f, 0.1f, 0.08f}, frame);
    }
}

void Tube(MeshBuilder& b, const CarBodyFrame& c, int level) {
    const float z = -c.chassisLength * 0.5f - 0.1f, y = c.clearance + 0.02f;
    if (level == 0) {
        AddPipeZ(b, {c.width * 0.3f, y, z}, 0.045f, 0.3f, Shade(chrome, 0.7f), dark);
        return;
    }
    // Twin chrome tail pipes, wider at every level.
    const float r = 0.05f + 0.01f * static_cast<float>(level);
    for (float s : {-1.0f, 1.0f}) AddPipeZ(b, {s * c.width * 0.28f, y, z - 0.02f}, r, 0.34f, chrome, dark);
    if (level >= 2) {
        // Side pipes along the sills between the wheels.
        const float length = c.length * 0.32f;
        for (float s : {-1.0f, 1.0f}) {
            AddPipeZ(b, {s * (c.width * 0.5f + 0.06f), c.clearance + 0.04f, 0}, 0.05f, length, chrome, dark);
            AddBox(b, {s * (c.width * 0.5f + 0.02f), c.clearance + 0.04f, 0}, {0.06f, 0.05f, length * 0.7f},
                   dark);
        }
    }
}

// The tube's add-on from level 1 on (a block of its own, Data/CarTubes): twin stacks standing
// behind the cabin above the roof, taller and capped in red from level 2, with a bar between them.
void TubeAddOn(MeshBuilder& b, const CarBodyFrame& c, int level) {
    const float roof = c.top + c.cabinHeight;
    const float z = c.cabinZ - c.cabinLength * 0.5f - 0.12f;
    const float r = level >= 2 ? 0.075f : 0.06f;
    const float height = roof - c.top + (level >= 2 ? 0.6f : 0.35f);
    const Color tip = level >= 2 ? reflector : dark;
    for (float s : {-1.0f, 1.0f}) {
        const float x = s * (c.width * 0.5f - 0.16f);
        AddFrustum(b, {x, c.top, z}, r, r, height, 10, chrome, chrome);
        AddFrustum(b, {x, c.top + height, z}, r * 1.15f, r * 1.3f, 0.08f, 10, tip, tip);
        if (level >= 2)
            AddFrustum(b, {x, c.top + height * 0.45f, z}, r * 1.5f, r * 1.5f, height * 0.3f, 10,
                       Shade(chrome, 0.85f), dark);
    }
    if (level >= 2)
        AddBox(b, {0, roof + 0.25f, z}, {c.width - 0.32f, 0.05f, 0.05f}, chrome);
}

}  // namespace

std::vector<std::pair<std::string, MeshBuilder>> BuildCarUpgrades(const std::string& body,
                                                                  const CarBodyFrame& frame) {
    std::vector<std::pair<std::string, MeshBuilder>> out;
    auto add = [&](const char* part, int level, auto build) {
        MeshBuilder b;
        build(b);
        out.emplace_back(body + "_" + part + std::to_string(level), std::move(b));
    };
    for (int level = 0; level < frame.upgradeLevels; ++level) {
        add("bumperFront", level, [&](MeshBuilder& b) { FrontBumper(b, frame, level); });
        add("bumperBack", level, [&](MeshBuilder& b) { BackBumper(b, frame, level); });
        add("glassLeft", level, [&](MeshBuilder& b) { Glass(b, frame, level, -1); });
        add("glassRight", level, [&](MeshBuilder& b) { Glass(b, frame, level, 1); });
        add("tube", level, [&](MeshBuilder& b) { Tube(b, frame, level); });
        if (level >= 1)
            add("tubeAddOn", level, [&](MeshBuilder& b) { TubeAddOn(b, frame, level); });
    }
    return out;
}

}  // namespace Tolvar::Tools
