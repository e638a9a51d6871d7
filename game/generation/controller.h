#pragma once
// A generation cursor with its generators: where the next block goes, which way straight blocks
// advance, and how far the laid blocks reach.
//
// Generate() lays blocks while IsCanGenerate() holds: each generator lays the current block, the
// distance grows by its size.w, then the cursor either turns (a turning block was met: the
// direction follows its turn) or advances straight by size.z along the direction (height never
// changes on straight blocks). More than 101 blocks in one call fail with "Generation error",
// which happens only when a controller's distances never stop it.
//
// Turning blocks move the cursor by their size with axis signs (SetCurrentGenerationPosition):
// with direction (0, 0, 1), size (6, 0, 10) and turn (0, 90, 0) the cursor moves by (6, 0, 10),
// the rotation becomes (0, 90, 0) and the direction (1, 0, 0). A turning block's size.x is
// therefore the magnitude of its sideways exit; the turn gives the side.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/vector.h"

namespace Tolvar {
class SerializedBlockData;
}

namespace Tolvar::Application::Generation {

class BaseGenerator;

class Controller {
public:
    Engine::Vector3 currentGenerationPosition;
    Engine::Vector3 currentGenerationRotation;  // Euler degrees
    Engine::Vector3 turnAngle;
    Engine::Vector3 currentGenerationDirection{0, 0, 1};  // whole numbers per axis
    std::vector<BaseGenerator*> generators;
    float currentGenerationDistance = 0;
    int32_t currentBlockIndex = 0;
    bool isGenerationRotationChanged = false;

    virtual ~Controller();

    virtual void Generate();
    virtual const std::vector<SerializedBlockData*>& GetBlocksData() = 0;
    virtual float GetGenerationDistance() = 0;
    virtual float GetCleaningDistance() = 0;
    virtual bool IsCanGenerate();
    virtual void Reset();
    virtual void Clear();
    virtual SerializedBlockData* GetCurrentBlockData();
    virtual Engine::Vector3 GetCurrentGenerationPosition() { return currentGenerationPosition; }
    virtual void SetCurrentGenerationPosition(Engine::Vector3 pos, Engine::Vector3 turn);
    virtual Engine::Vector3 GetCurrentGenerationRotation() { return currentGenerationRotation; }
    virtual void SetCurrentGenerationRotation(Engine::Vector3 turn);
    void AddGenerator(BaseGenerator* generator);
    void RemoveGenerator(BaseGenerator* generator);
    void AddGenerators(const std::vector<BaseGenerator*>& list);
    void RemoveGenerators(const std::vector<BaseGenerator*>& list);
    virtual void SetCurrentGenerationDirection(Engine::Vector3 turn);
    int32_t GetCurrentBlockIndex() const { return currentBlockIndex; }

    // Names the controller in the generation error ("blocks of Levels/0/003, level 3").
    virtual std::string Describe() const = 0;

    static constexpr int maxBlocksPerGenerate = 101;

protected:
    // Makes this controller's own generator (derived constructors call it).
    virtual void AddGenerator() = 0;
    // The generators this controller made itself.
    std::vector<std::unique_ptr<BaseGenerator>> ownGenerators;
};

// The direction `direction` rotated by the Euler angles `turn`, rounded per axis.
Engine::Vector3 TurnDirection(Engine::Vector3 direction, Engine::Vector3 turn);

}  // namespace Tolvar::Application::Generation
