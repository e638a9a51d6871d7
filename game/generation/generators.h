#pragma once
// Generators lay the current block of their controller at its cursor and release the blocks the
// car has left behind.
//
// - Generator: the block becomes `currentElement`, its BlockInfo (if any) gets the controller's
//   block index, a turning block moves and turns the cursor; the laid blocks stay in `elements`
//   until released. Rocks are released once the car is more than the cleaning distance past them.
// - BlocksGenerator: after each block raises RoadBlockGenerated; releases a block whose index is
//   below the car's current block once the car is farther than the cleaning distance from
//   `blockEndPoint`, the exit of the block the car last left.
// - RocksGenerator: skips a rock whose line along z meets a "Road" collider (the cursor still
//   moves past it), turns rocks to face the road, and releases a laid rock that a newly laid
//   road block now crosses.
#include <vector>

#include "engine/core/vector.h"

namespace Tolvar {
class PoolableBlock;
}

namespace Tolvar::Application::Generation {

class Controller;

class BaseGenerator {
public:
    explicit BaseGenerator(Controller& controller) : controller(controller) {}
    virtual ~BaseGenerator() = default;

    Controller& controller;

    virtual void Generate() = 0;
    virtual void ClearPassedElements() = 0;
    virtual void Reset() = 0;
};

class Generator : public BaseGenerator {
public:
    explicit Generator(Controller& controller);

    PoolableBlock* currentElement = nullptr;
    std::vector<PoolableBlock*> elements;

    void Generate() override;
    void ClearPassedElements() override;
    void Reset() override;

protected:
    // Releases elements[i] to its pool and takes it out of the list (order kept).
    void Release(size_t i);
};

class BlocksGenerator : public Generator {
public:
    explicit BlocksGenerator(Controller& controller);
    ~BlocksGenerator() override;

    static inline Engine::Vector3 blockEndPoint;

    void Generate() override;
    void ClearPassedElements() override;

private:
    void OnPlayerChangedCurrentBlock();
};

class RocksGenerator : public Generator {
public:
    static constexpr const char* roadLayer = "Road";

    explicit RocksGenerator(Controller& controller);
    ~RocksGenerator() override;

    void Generate() override;
    virtual void OnRoadBlockGenerated();
    // A line from position − (0, 0, size.z / 2) to position + (0, 0, size.z / 2) meets the road.
    virtual bool IntersectsWithRoad(Engine::Vector3 position, Engine::Vector3 size) const;
};

}  // namespace Tolvar::Application::Generation
