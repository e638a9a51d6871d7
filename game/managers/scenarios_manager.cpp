#include "game/managers/scenarios_manager.h"

#include "framework/helpers/times.h"
#include "game/events/events.h"
#include "game/managers/revive_manager.h"

namespace Tolvar::Application::Managers {

void ScenariosManager::Initialize() {
    once.Run([] { Events::PreReset += &OnPreReset; });
}

bool ScenariosManager::IsShouldGenerate() {
    return !ReviveManager::isCurrentLevelRevived && currentScenarioBlockIndex > 0 && isShouldGenerate;
}

void ScenariosManager::UpdateScenarioShowTime() {
    latestShowTime = Times::NowSeconds();
}

void ScenariosManager::OnPreReset() {
    isScenarioRunning = false;
    isScenarioStopRunning = false;
    currentScenarioBlockIndex = -1;
    currentScenarioType = ScenarioType::None;
}

}  // namespace Tolvar::Application::Managers
