/*
 * Supplies a RocksGenerator with rock data, distances and a sideways-shifted position. The
 * generator calls back into this controller for them, while currentBlockIndex decides which rock
 * is next. IsCanGenerate has to hold before GetCurrentBlockData is called, since the latter needs
 * a non-empty set.
 */
#include "game/generation/rocks_environment_controller.h"

#include "game/generation/generators.h"
#include "game/managers/data_manager.h"
#include "game/managers/settings_manager.h"

namespace Tolvar::Application::Generation {

using Managers::DataManager;
using Managers::SettingsManager;

RocksEnvironmentController::RocksEnvironmentController(RockGenerationSide side) : generationSide(side) {
    // Inside the constructor this virtual call resolves to this class's own AddGenerator.
    AddGenerator();
}

void RocksEnvironmentController::AddGenerator() {
    auto owned = std::make_unique<RocksGenerator>(*this);
    // The base gets a raw pointer; moving the unique_ptr into ownGenerators afterwards leaves the
    // object's address unchanged.
    Controller::AddGenerator(owned.get());
    ownGenerators.push_back(std::move(owned));
}

const std::vector<SerializedBlockData*>& RocksEnvironmentController::GetBlocksData() {
    return DataManager::GetData("rocks");
}

float RocksEnvironmentController::GetGenerationDistance() {
    return SettingsManager::settings().generationRocksEnvironmentDistance;
}

float RocksEnvironmentController::GetCleaningDistance() {
    return SettingsManager::settings().cleaningRocksEnvironmentDistance;
}

bool RocksEnvironmentController::IsCanGenerate() {
    return !GetBlocksData().empty() && Controller::IsCanGenerate();
}

SerializedBlockData* RocksEnvironmentController::GetCurrentBlockData() {
    const auto& rocks = GetBlocksData();
    // With 5 rocks, index 12 picks element 2; an empty set would divide by zero.
    return rocks[static_cast<size_t>(currentBlockIndex) % rocks.size()];
}

Engine::Vector3 RocksEnvironmentController::GetCurrentGenerationPosition() {
    const Engine::Vector3 offset = SettingsManager::settings().generationRocksEnvironmentOffset;
    // The enum's -1 or 1 is the factor itself: an offset.x of 6 becomes -6 on the left.
    const float side = static_cast<float>(static_cast<int32_t>(generationSide));
    return currentGenerationPosition + Engine::Vector3{offset.x * side, offset.y, offset.z};
}

std::string RocksEnvironmentController::Describe() const {
    return std::string("the rocks on the ") + (generationSide == RockGenerationSide::Left ? "left" : "right");
}

}  // namespace Tolvar::Application::Generation
