#pragma once
// The special scenarios. So far the flags and the stop point the car records when it reaches a
// scenario start, and the cancel request; the offers, counters and scenario states join here.
#include "engine/core/vector.h"
#include "game/events/events.h"
#include "game/generation/scenario_type.h"

namespace Tolvar::Application::Managers {

class ScenariosManager {
public:
    static inline bool isScenarioRunning = false;
    static inline bool isScenarioStopRunning = false;
    static inline ScenarioType currentScenarioType = ScenarioType::None;
    static inline Engine::Vector3 currentScenarioPosition;

    static void CancelScenario() { Events::ScenarioCancelled.Call(); }
};

}  // namespace Tolvar::Application::Managers
