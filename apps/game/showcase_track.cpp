/*
 * Plans, builds and measures the showcase track. Plan turns a seed into a list of pieces, and
 * Build places each one at the exit of the one before, then strings their navigation points into a
 * single line with running distances. The queries read that line: PointAt goes from distance to
 * position, Advance from position to distance, and BlockAt from distance to block. They depend on
 * the points being in driving order with distances that never fall. Build and Release replace both
 * lists, so indices and references taken earlier do not survive them.
 */
#include "apps/game/showcase_track.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/core/mathf.h"
#include "engine/core/quaternion.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/resources/resources.h"
#include "framework/serialization/poolable_block.h"
#include "framework/serialization/serialized_block_data.h"

namespace Tolvar {

using Engine::Vector3;

namespace {

struct BaseBlock {
    const char* path;
    TrackPieceKind kind;
    int side = 0;  // turns: -1 left, +1 right (a block's size gives only how far across)
};

// The base set and what each block is (content/blocks/base.yaml).
constexpr BaseBlock baseBlocks[] = {
    {"Data/Blocks/Base/Block.1", TrackPieceKind::Straight},
    {"Data/Blocks/Base/Block.2", TrackPieceKind::Straight},
    {"Data/Blocks/Base/Block.3", TrackPieceKind::Straight},
    {"Data/Blocks/Base/Block.4", TrackPieceKind::Turn, -1},
    {"Data/Blocks/Base/Block.5", TrackPieceKind::Turn, 1},
    {"Data/Blocks/Base/Block.6", TrackPieceKind::Ramp},
};

// A small generator of our own, so the track does not depend on who else draws from Random.
struct Lcg {
    // Unsigned arithmetic wraps at 32 bits, so the sequence depends on the starting state alone
    // and repeats for the same seed.
    uint32_t state;
    uint32_t Next() {
        state = state * 1664525u + 1013904223u;
        // The low bits of such a generator repeat after short periods, so the lowest eight are
        // dropped before callers take a remainder.
        return state >> 8;
    }
    // Sixteen bits over 65536 give a value from 0 up to, but not including, 1.
    float Unit() { return static_cast<float>(Next() & 0xFFFF) / 65536.0f; }
};

// Returns null when the description cannot be loaded, and callers differ in what they do: Plan
// treats a turn without data as a straight, Build throws, and BuildApproach tries the next
// candidate.
SerializedBlockData* LoadBlock(const std::string& path) {
    auto* data = Engine::Resources::Load<SerializedBlockData>(path);
    if (data && data->elementsData.empty())
        data->Initialize();  // once per description
    return data;
}

// -1 left, +1 right, 0 straight on: a block whose exit lies across turns, to its listed side.
int TurnOf(const std::string& path, const SerializedBlockData& data) {
    // An exit less than one unit to the side counts as straight on, whatever kind the table lists.
    if (std::fabs(data.size.x) < 1.0f)
        return 0;
    for (const BaseBlock& b : baseBlocks)
        if (path == b.path && b.side != 0)
            return b.side;
    // A block that exits sideways but has no listed side is taken as a right turn.
    return 1;
}

Vector3 Heading(float yaw) {
    return Engine::Quaternion::Euler(0, yaw, 0) * Vector3::Forward();
}

// Height is left out, so a car above or below the line on a ramp is not counted as off it.
float Horizontal(Vector3 a, Vector3 b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

}  // namespace

bool ShowcaseTrack::ContentPresent() {
    if (!Engine::Resources::Exists(startBlock) || !Engine::Resources::Exists(finishBlock))
        return false;
    for (const BaseBlock& b : baseBlocks)
        if (Engine::Resources::Exists(b.path))
            return true;
    return false;
}

// Sorts the available base blocks into four sets, then draws one piece per middle slot. The rules
// on the previous piece come first and the random roll chooses among what they allow.
std::vector<TrackPiece> ShowcaseTrack::Plan(uint32_t seed, int middle) {
    std::vector<TrackPiece> straights, ramps, lefts, rights;
    for (const BaseBlock& b : baseBlocks) {
        if (!Engine::Resources::Exists(b.path))
            continue;
        TrackPiece piece{b.path, b.kind};
        if (b.kind == TrackPieceKind::Turn) {
            const SerializedBlockData* data = LoadBlock(b.path);
            const int turn = data ? TurnOf(b.path, *data) : 0;
            // A listed turn whose size shows no sideways exit would not change the heading, so it
            // joins the straights.
            if (turn == 0) {
                piece.kind = TrackPieceKind::Straight;
            } else {
                (turn < 0 ? lefts : rights).push_back(piece);
                continue;
            }
        }
        (piece.kind == TrackPieceKind::Ramp ? ramps : straights).push_back(piece);
    }
    // Straights are the fallback for every slot, so the remainder below needs this set to be
    // non-empty.
    if (straights.empty())
        throw std::runtime_error("the showcase needs at least one straight base block");

    std::vector<TrackPiece> plan{{startBlock, TrackPieceKind::Start}};
    // The multiplication moves neighbouring seeds far apart, so seeds 1 and 2 do not start from
    // adjacent states.
    Lcg random{seed * 2654435761u + 12345u};
    int heading = 0;  // quarter turns to the right of the start heading
    TrackPieceKind previous = TrackPieceKind::Start;
    for (int i = 0; i < middle; ++i) {
        const bool last = i == middle - 1;
        const float roll = random.Unit();
        const TrackPiece* chosen = nullptr;
        // The last middle slot and the slot after a ramp skip the roll's choice and become
        // straights.
        if (!last && previous != TrackPieceKind::Ramp) {
            // Neither a turn nor a ramp may follow the start, so the first middle block is a
            // straight. After a straight, the roll gives a turn below 0.38, a ramp from there to
            // 0.58 and a straight otherwise, provided the sets have pieces.
            const bool turnFits = previous != TrackPieceKind::Start;
            if (turnFits && roll < 0.38f) {
                // Turn back towards the start heading when already turned, else either way.
                const bool right = heading < 0 || (heading == 0 && random.Unit() < 0.5f);
                const auto& set = right ? rights : lefts;
                if (!set.empty()) {
                    chosen = &set[random.Next() % set.size()];
                    // The heading changes only with a piece actually chosen. From 0 it goes to -1
                    // or 1, and the next turn brings it back to 0; an empty set leaves it alone
                    // and the slot becomes a straight.
                    heading += right ? 1 : -1;
                }
            } else if (roll < 0.58f && previous == TrackPieceKind::Straight && !ramps.empty()) {
                chosen = &ramps[random.Next() % ramps.size()];
            }
        }
        if (!chosen)
            chosen = &straights[random.Next() % straights.size()];
        plan.push_back(*chosen);
        previous = chosen->kind;
    }
    plan.push_back({finishBlock, TrackPieceKind::Finish});
    return plan;
}

void ShowcaseTrack::Build(const std::vector<TrackPiece>& plan) {
    // The old track goes back first. If a description is missing further down, the blocks placed
    // so far stay in the list, where the next Release finds them.
    Release();
    Vector3 position;
    float yaw = 0;
    for (const TrackPiece& piece : plan) {
        SerializedBlockData* data = LoadBlock(piece.path);
        if (!data)
            throw std::runtime_error("the showcase track needs the block description " + piece.path);
        TrackBlock b;
        b.piece = piece;
        b.position = position;
        b.yaw = yaw;
        b.turn = TurnOf(piece.path, *data);
        b.block = PoolableBlock::Create(position, {0, yaw, 0}, *data);
        blocks.push_back(b);
        // The block's size is its exit offset in its own frame; a turn turns the heading.
        position = position + Engine::Quaternion::Euler(0, yaw, 0) *
                                  Vector3{static_cast<float>(b.turn) * std::fabs(data->size.x), data->size.y,
                                          data->size.z};
        // Wraps the heading into 0 to 360: a left turn from 0 gives 270, and a right turn from 270
        // gives 0.
        yaw = Engine::Mathf::Repeat(yaw + 90.0f * b.turn, 360.0f);
    }

    BuildApproach();

    // The driving line from each block's navigation points, in order.
    points.clear();
    for (size_t i = 0; i < blocks.size(); ++i) {
        Engine::SceneObject* root = blocks[i].block->Root();
        Engine::Transform* nav = root ? root->GetTransform().Find("navigation") : nullptr;
        if (nav)
            for (const Engine::Transform* p : nav->Children()) {
                // The first point keeps distance 0. Later ones add the straight-line gap to the
                // point before, height included, also across the joint between two blocks.
                TrackPoint tp{p->Position(), static_cast<int>(i), 0.0f};
                if (!points.empty())
                    tp.distance = points.back().distance + (tp.position - points.back().position).Magnitude();
                points.push_back(tp);
            }
        // A block without points still counts: its entry and exit stand in.
        if (!nav || nav->ChildCount() == 0) {
            const Vector3 entry = blocks[i].position;
            for (const Vector3 p :
                 {entry + Heading(blocks[i].yaw) * 1.0f,
                  i + 1 < blocks.size() ? blocks[i + 1].position : entry + Heading(blocks[i].yaw) * 10.0f}) {
                TrackPoint tp{p, static_cast<int>(i), 0.0f};
                if (!points.empty())
                    tp.distance = points.back().distance + (p - points.back().position).Magnitude();
                points.push_back(tp);
            }
        }
    }
    for (TrackBlock& b : blocks) {
        // Start is set high and end low so that the first point of a block replaces both in the
        // min and max below.
        b.startDistance = 1e9f;
        b.endDistance = 0;
    }
    for (const TrackPoint& p : points) {
        TrackBlock& b = blocks[p.block];
        b.startDistance = std::min(b.startDistance, p.distance);
        b.endDistance = std::max(b.endDistance, p.distance);
    }
    // A block begins where the previous one's last point ends, so the line has no gaps.
    for (size_t i = 1; i < blocks.size(); ++i) blocks[i].startDistance = blocks[i - 1].endDistance;
    if (!blocks.empty())
        blocks.front().startDistance = 0;
}

void ShowcaseTrack::BuildApproach() {
    if (blocks.empty())
        return;
    // Takes the first of these that exists, loads and goes straight on. With none, the track has
    // no approach and approach stays null.
    for (const char* path :
         {"Data/Blocks/Base/Block.3", "Data/Blocks/Base/Block.2", "Data/Blocks/Base/Block.1"}) {
        if (!Engine::Resources::Exists(path))
            continue;
        const SerializedBlockData* data = LoadBlock(path);
        if (!data || TurnOf(path, *data) != 0)
            continue;
        const float yaw = blocks.front().yaw;
        // Placed one block length behind the start so its exit meets the start's entry: a 20-unit
        // block before a start at z 0 with yaw 0 goes to z -20.
        approach =
            PoolableBlock::Create(blocks.front().position - Heading(yaw) * data->size.z, {0, yaw, 0}, *data);
        return;
    }
}

void ShowcaseTrack::Release() {
    // The approach is not in the block list, so it needs its own return. Clearing the pointer and
    // lists makes a second call do nothing.
    if (approach)
        approach->Destroy();
    approach = nullptr;
    for (TrackBlock& b : blocks)
        if (b.block)
            b.block->Destroy();
    blocks.clear();
    points.clear();
}

Vector3 ShowcaseTrack::StartPosition() const {
    if (points.empty())
        return blocks.empty() ? Vector3{} : blocks.front().position;
    // On the first point, a little above the road so the wheels settle onto it.
    return points.front().position + Vector3{0, 0.15f, 0};
}

Vector3 ShowcaseTrack::PointAt(float distance) const {
    if (points.empty())
        return {};
    if (distance <= 0)
        return points.front().position;
    for (size_t i = 1; i < points.size(); ++i)
        if (points[i].distance >= distance) {
            const float span = points[i].distance - points[i - 1].distance;
            // With points at 10 and 14, distance 11 gives t = 0.25. Points that nearly coincide
            // would divide by almost zero, so the later one is used.
            const float t = span > 1e-4f ? (distance - points[i - 1].distance) / span : 1.0f;
            return points[i - 1].position + (points[i].position - points[i - 1].position) * t;
        }
    return points.back().position;
}

// The caller keeps segment between calls, and the search only goes forward from it. A car put back
// at the start needs its segment reset too, or it is still measured against the later stretch.
float ShowcaseTrack::Advance(Vector3 car, int& segment) const {
    if (points.size() < 2)
        return 0;
    segment = std::clamp(segment, 1, static_cast<int>(points.size()) - 1);
    for (;;) {
        const Vector3 a = points[segment - 1].position, b = points[segment].position;
        const Vector3 ab{b.x - a.x, 0, b.z - a.z};
        const float len2 = ab.x * ab.x + ab.z * ab.z;
        // Share of the segment covered by the car's projection on the ground plane. A segment with
        // no horizontal length counts as passed, so the search does not stick on it.
        const float t = len2 > 1e-6f ? ((car.x - a.x) * ab.x + (car.z - a.z) * ab.z) / len2 : 1.0f;
        if (t >= 1.0f && segment + 1 < static_cast<int>(points.size())) {
            ++segment;
            continue;
        }
        // A car behind the segment's start gets that start, and one beyond the last point gets the
        // full length.
        const float clamped = std::clamp(t, 0.0f, 1.0f);
        return points[segment - 1].distance +
               (points[segment].distance - points[segment - 1].distance) * clamped;
    }
}

// Searches from the end, so a distance exactly on a joint belongs to the later block. Negative
// distances and an empty track give 0.
int ShowcaseTrack::BlockAt(float distance) const {
    for (int i = static_cast<int>(blocks.size()) - 1; i >= 0; --i)
        if (distance >= blocks[i].startDistance)
            return i;
    return 0;
}

// Checks each segment and keeps the nearest, without the forward-only state of Advance. A line
// with no points gives 1e9.
float ShowcaseTrack::DistanceToLine(Vector3 p) const {
    float best = 1e9f;
    for (size_t i = 1; i < points.size(); ++i) {
        const Vector3 a = points[i - 1].position, b = points[i].position;
        const float dx = b.x - a.x, dz = b.z - a.z;
        const float len2 = dx * dx + dz * dz;
        const float t =
            len2 > 1e-6f ? std::clamp(((p.x - a.x) * dx + (p.z - a.z) * dz) / len2, 0.0f, 1.0f) : 0.0f;
        best = std::min(best, Horizontal(p, a + (b - a) * t));
    }
    if (points.size() == 1)
        best = Horizontal(p, points.front().position);
    return best;
}

}  // namespace Tolvar
