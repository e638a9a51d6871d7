#pragma once
// The track's cursor: lays the current level's working list as far ahead of the car as the
// settings' generationBlocksDistance, and releases blocks cleaningBlocksDistance behind it.
//
// Block limit: the whole list while the level is replayed after a revive; only block 0 under the
// menu; up to the scenario entry block while a scenario is to be offered; else the whole list.
#include "game/generation/controller.h"

namespace Tolvar::Application::Generation {

class BlocksGenerator;

class BlocksController : public Controller {
public:
    BlocksController();

    const std::vector<SerializedBlockData*>& GetBlocksData() override;
    float GetGenerationDistance() override;
    float GetCleaningDistance() override;
    bool IsCanGenerate() override;
    std::string Describe() const override;

    // How many blocks may be laid in this attempt's current phase.
    int32_t BlockLimit();

    BlocksGenerator& blocksGenerator() const { return *generator; }

protected:
    void AddGenerator() override;

private:
    BlocksGenerator* generator = nullptr;
};

}  // namespace Tolvar::Application::Generation
