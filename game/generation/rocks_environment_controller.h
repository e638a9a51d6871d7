#pragma once
// A line of roadside rocks on one side of the track: the "rocks" data set laid in turn along +z,
// offset sideways by the settings' generationRocksEnvironmentOffset (x mirrored for the left
// side). Rocks that would sit on the road are skipped. With no rocks in the content nothing is laid.
#include "game/generation/controller.h"

namespace Tolvar::Application::Generation {

enum class RockGenerationSide : int32_t { Left = -1, Right = 1 };

class RocksEnvironmentController : public Controller {
public:
    explicit RocksEnvironmentController(RockGenerationSide side);

    RockGenerationSide generationSide;

    const std::vector<SerializedBlockData*>& GetBlocksData() override;
    float GetGenerationDistance() override;
    float GetCleaningDistance() override;
    bool IsCanGenerate() override;
    // Element currentBlockIndex modulo the set's size.
    SerializedBlockData* GetCurrentBlockData() override;
    // The cursor plus (offset.x × side, offset.y, offset.z).
    Engine::Vector3 GetCurrentGenerationPosition() override;
    std::string Describe() const override;

protected:
    void AddGenerator() override;
};

}  // namespace Tolvar::Application::Generation
