#pragma once
// The special scenarios as far as the track needs them: which scenario block the current level
// holds, and whether its stop is to be offered. The offer, acceptance and the scenario states
// join here with the scenarios themselves; until then no scenario is offered, so a level's
// scenario block is taken out of the track at every reset.
#include <cstdint>

#include "engine/core/vector.h"
#include "framework/director/init_once.h"
#include "game/events/events.h"
#include "game/generation/scenario_type.h"

namespace Tolvar::Application::Managers {

class ScenariosManager {
public:
    using ScenarioType = ::Tolvar::Application::ScenarioType;

    static inline ScenarioType currentScenarioType = ScenarioType::None;
    static inline int32_t currentScenarioBlockIndex = -1;
    static inline Engine::Vector3 currentScenarioPosition;
    static inline bool isScenarioRunning = false;
    static inline bool isScenarioStopRunning = false;
    // Whether this attempt offers its scenario (set at pre-reset by the scenario rules).
    static inline bool isShouldGenerate = false;
    static inline int32_t latestShowTime = 0;

    static void Initialize();

    // Not revived, a scenario block ahead of the start, and this attempt offers it.
    static bool IsShouldGenerate();
    static void UpdateScenarioShowTime();
    static void SetScenarioBlockIndex(int32_t index) { currentScenarioBlockIndex = index; }
    static int32_t GetScenarioBlockIndex() { return currentScenarioBlockIndex; }
    static ScenarioType GetCurrentScenarioType() { return currentScenarioType; }

    static void OnPreReset();
    static void CancelScenario() { Events::ScenarioCancelled.Call(); }

private:
    static inline InitOnce once;
};

}  // namespace Tolvar::Application::Managers
