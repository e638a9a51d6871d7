/*
 * Ties the generation cursor to the current level: it supplies the block list, the distances from
 * the settings and a limit on how many blocks may be laid. The base class runs the loop and asks
 * IsCanGenerate() before each block; this class checks its limit there first and then leaves the
 * distance test to the base. The limit is worked out afresh on each query, so a change of game
 * state or scenario takes effect at the next block.
 */
#include "game/generation/blocks_controller.h"

#include "game/generation/generators.h"
#include "game/generation/level_data.h"
#include "game/managers/data_manager.h"
#include "game/managers/levels_manager.h"
#include "game/managers/revive_manager.h"
#include "game/managers/scenarios_manager.h"
#include "game/managers/settings_manager.h"
#include "game/managers/states_manager.h"
#include "game/scenarios/bank.h"

namespace Tolvar::Application::Generation {

using namespace Managers;

// The generator is made here and not in the base constructor, where a virtual call would not yet
// reach this class's override.
BlocksController::BlocksController() {
    AddGenerator();
}

// The object is owned by ownGenerators, while `generator` and the base list hold plain pointers to
// it. Those pointers are taken before the move, which empties `owned` but leaves the object where
// it is. The base overload is named in full because the override declared in this class hides it.
void BlocksController::AddGenerator() {
    auto owned = std::make_unique<BlocksGenerator>(*this);
    generator = owned.get();
    Controller::AddGenerator(owned.get());
    ownGenerators.push_back(std::move(owned));
}

// The method returns a reference, so the empty list for a missing level has to be static to
// outlive the call.
const std::vector<SerializedBlockData*>& BlocksController::GetBlocksData() {
    static const std::vector<SerializedBlockData*> none;
    const LevelData* level = DataManager::GetCurrentLevelData();
    return level ? level->GetData() : none;
}

float BlocksController::GetGenerationDistance() {
    return static_cast<float>(SettingsManager::settings().generationBlocksDistance);
}

// The extra length is added to the setting, so the setting still counts during the bank chase.
float BlocksController::GetCleaningDistance() {
    const auto distance = static_cast<float>(SettingsManager::settings().cleaningBlocksDistance);
    // The police chase the getaway car from 30 m back and more: their road must outlast the user.
    if (ScenariosManager::isScenarioRunning && ScenariosManager::currentScenarioType == ScenarioType::Bank)
        return distance + Scenarios::Bank::chaseRoadKept;
    return distance;
}

// The order of the checks matters: a revived level gets its whole list even under the menu or with
// a scenario pending, and the menu comes before the scenario. The result is a count, not an index,
// hence the + 1: with the scenario entry at block 7 of 20, the limit is 8 and blocks 0 to 7 may be
// laid.
int32_t BlocksController::BlockLimit() {
    const auto count = static_cast<int32_t>(GetBlocksData().size());
    if (ReviveManager::isCurrentLevelRevived)
        return count;
    if (StatesManager::currentState == StatesManager::State::Menu)
        return 1;
    if (ScenariosManager::IsShouldGenerate())
        return ScenariosManager::currentScenarioBlockIndex + 1;
    return count;
}

// currentBlockIndex is the next block to lay, so the comparison is strict: with a limit of 8,
// block 7 passes and 8 does not.
bool BlocksController::IsCanGenerate() {
    return currentBlockIndex < BlockLimit() && Controller::IsCanGenerate();
}

// Missing level data is allowed for, since this text is built while an error is being reported.
std::string BlocksController::Describe() const {
    const LevelData* level = DataManager::GetCurrentLevelData();
    return "the track of level " + std::to_string(LevelsManager::currentLevelIndex) + " (" +
           (level ? level->Path() : std::string("no level data")) + ")";
}

}  // namespace Tolvar::Application::Generation
