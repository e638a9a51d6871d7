#pragma once
// The showcase's track: the content's block descriptions laid end to end through
// PoolableBlock::Create, from the start block through a seeded mix of straights, turns and the
// ramp to the finish. It also keeps the driving line: every block's navigation points ("nav_0",
// "nav_1" ... under its "navigation" child) in world space, in driving order, with the distance
// along the line, so drivers can follow it and measure their progress.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/vector.h"

namespace Tolvar {

class PoolableBlock;

enum class TrackPieceKind { Start, Straight, Turn, Ramp, Finish };

struct TrackPiece {
    std::string path;  // "Data/Blocks/Base/Block.4"
    TrackPieceKind kind = TrackPieceKind::Straight;
};

struct TrackBlock {
    TrackPiece piece;
    PoolableBlock* block = nullptr;
    Engine::Vector3 position;
    float yaw = 0;            // degrees, heading of the block's +z
    int turn = 0;             // -1 left, 0 straight on, +1 right
    float startDistance = 0;  // along the driving line, where the block begins
    float endDistance = 0;
};

struct TrackPoint {
    Engine::Vector3 position;
    int block = 0;
    float distance = 0;  // along the driving line from the first point
};

class ShowcaseTrack {
public:
    static constexpr const char* startBlock = "Data/Blocks/Start/Start";
    static constexpr const char* finishBlock = "Data/Blocks/Finish/Finish";

    // Start, `middle` blocks of the base set, Finish. The same seed gives the same track. The
    // heading never turns back (at most one quarter turn either way from the start), so the
    // track cannot cross itself; a ramp sits between straights so the car lands on a straight.
    static std::vector<TrackPiece> Plan(uint32_t seed, int middle);
    // True when the resource store holds the start and finish blocks and at least one base block.
    static bool ContentPresent();

    // Loads the descriptions and builds every block in place, and a straight behind the start
    // for the camera to look over (not part of the driving line). Throws naming a missing block.
    void Build(const std::vector<TrackPiece>& plan);
    // Returns every block to its pool.
    void Release();

    const std::vector<TrackBlock>& Blocks() const { return blocks; }
    const std::vector<TrackPoint>& Points() const { return points; }
    float Length() const { return points.empty() ? 0.0f : points.back().distance; }
    // The finish line: a little before the last point, in front of the factory door.
    float FinishDistance() const { return Length() > 6.0f ? Length() - 3.0f : Length(); }

    // Where the car starts: on the first block's line, and its heading there (degrees).
    Engine::Vector3 StartPosition() const;
    float StartYaw() const { return blocks.empty() ? 0.0f : blocks.front().yaw; }

    // The point of the line `distance` along it (clamped to the ends).
    Engine::Vector3 PointAt(float distance) const;
    // Moves `segment` (index of the line point the car is heading for) on while the car has
    // passed it and returns the distance along the line of the car's projection.
    float Advance(Engine::Vector3 carPosition, int& segment) const;
    // The block that holds the line at `distance`.
    int BlockAt(float distance) const;
    // Horizontal distance from a point to the driving line.
    float DistanceToLine(Engine::Vector3 p) const;

private:
    void BuildApproach();

    std::vector<TrackBlock> blocks;
    std::vector<TrackPoint> points;
    PoolableBlock* approach = nullptr;
};

}  // namespace Tolvar
