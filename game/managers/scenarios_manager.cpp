/*
 * Decides when a special scenario may be offered and keeps track of the one that runs. Initialize
 * ties each type to its scenario object, hooks the events and reads the counters; from then on the
 * handlers work on static state that other classes also set. Acceptance picks the scenario by the
 * current type, so that type must be set first, and OnUpdate ticks it until EndScenario drops it.
 */
#include "game/managers/scenarios_manager.h"

#include "framework/events/events.h"
#include "framework/helpers/times.h"
#include "framework/managers/storage_manager.h"
#include "game/managers/revive_manager.h"
#include "game/managers/settings_manager.h"
#include "game/scenarios/bank.h"
#include "game/scenarios/monster.h"

namespace Tolvar::Application::Managers {

using ::Tolvar::Managers::StorageManager;

void ScenariosManager::Initialize() {
    once.Run([] {
        // Function-local statics live until the program exits, so the raw pointers kept in the map
        // stay valid.
        static Scenarios::Bank bank;
        static Scenarios::Monster monster;
        scenarios[ScenarioType::Bank] = &bank;
        scenarios[ScenarioType::Monster] = &monster;
        Subscribe();
        Load();
    });
}

void ScenariosManager::Subscribe() {
    Events::PreReset += &OnPreReset;
    Events::LaunchStarted += &OnLaunchStarted;
    Events::ScenarioStopFinished += &OnScenarioStopFinished;
    Events::ScenarioAccepted += &OnScenarioAccepted;
    Events::ScenarioCancelled += &OnScenarioCancelled;
    ::Tolvar::Events::Update += &OnUpdate;
}

void ScenariosManager::Load() {
    scenariosCounter.monsterScenario = StorageManager::GetInt(monsterScenarioCounterKey, 0);
    scenariosCounter.bankScenario = StorageManager::GetInt(bankScenarioCounterKey, 0);
}

void ScenariosManager::Save() {
    StorageManager::SetInt(monsterScenarioCounterKey, scenariosCounter.monsterScenario);
    StorageManager::SetInt(bankScenarioCounterKey, scenariosCounter.bankScenario);
    StorageManager::Save();
}

bool ScenariosManager::IsDelayed() {
    return Times::NowSeconds() - latestShowTime < SettingsManager::settings().scenariosShowDelay;
}

bool ScenariosManager::IsShouldGenerate() {
    // The index is -1 when there is no scenario block, and 0 is refused as well.
    return !ReviveManager::isCurrentLevelRevived && currentScenarioBlockIndex > 0 && isShouldGenerate;
}

void ScenariosManager::UpdateScenarioShowTime() {
    latestShowTime = Times::NowSeconds();
}

void ScenariosManager::UpdateScenariosCounter() {
    if (currentScenarioType == ScenarioType::Bank)
        ++scenariosCounter.bankScenario;
    else if (currentScenarioType == ScenarioType::Monster)
        ++scenariosCounter.monsterScenario;
    // Written at once, so an accepted scenario counts even if the game is closed before it ends.
    Save();
}

void ScenariosManager::EndScenario() {
    isShouldGenerate = !IsDelayed();
    isScenarioRunning = false;
    isScenarioStopRunning = false;
    currentScenarioBlockIndex = -1;
    currentScenarioType = ScenarioType::None;
    currentScenario = nullptr;
}

void ScenariosManager::OnPreReset() {
    if (!isStartDelaySet) {
        const auto& settings = SettingsManager::settings();
        // Shifts the stamp so that IsDelayed turns false exactly scenariosStartShowDelay seconds
        // from now. For instance, with now 1000, a start delay of 60 and a show delay of 180, the
        // stamp is 880 and the 180 seconds are up at 1060. It has to precede EndScenario below,
        // which reads the stamp through IsDelayed.
        latestShowTime = Times::NowSeconds() + settings.scenariosStartShowDelay - settings.scenariosShowDelay;
        isStartDelaySet = true;
    }
    for (auto& [type, scenario] : scenarios) scenario->Clear();
    EndScenario();
}

void ScenariosManager::OnLaunchStarted() {
    isShouldGenerate = false;
}

void ScenariosManager::OnScenarioStopFinished() {
    isShouldGenerate = false;
    // An accepted scenario outlasts its stop, so the state is cleared here only when none is
    // running.
    if (!isScenarioRunning)
        EndScenario();
}

void ScenariosManager::OnScenarioAccepted() {
    auto found = scenarios.find(currentScenarioType);
    // ScenarioType::None has no entry in the map, so an acceptance without a current type starts
    // and counts nothing.
    if (found == scenarios.end())
        return;
    isScenarioRunning = true;
    currentScenario = found->second;
    currentScenario->Reset();
    UpdateScenariosCounter();
}

void ScenariosManager::OnScenarioCancelled() {
    EndScenario();
}

void ScenariosManager::OnUpdate() {
    if (currentScenario)
        currentScenario->Update();
}

}  // namespace Tolvar::Application::Managers
