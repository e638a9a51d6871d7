#pragma once
// The special scenarios: whether the current level keeps its scenario block (an offer is made at
// most every `scenariosShowDelay` seconds of the device clock, the first `scenariosStartShowDelay`
// seconds after start-up), which stop is offered, which scenario runs, and how often each has been
// accepted (persisted under "bankScenarioCounter" and "monsterScenarioCounter").
//
// The cycle: PreReset ends any scenario and decides the offer; the level's data keeps its scenario
// block only when IsShouldGenerate(), stamping the show time; the car entering the stop raises
// ScenarioStopStarted; AcceptScenario (the offer's rewarded advert) raises ScenarioAccepted, and
// the scenario of the stop's type is reset into its Start state; CancelScenario, a launch or the
// end of the stop without acceptance end the offer.
#include <cstdint>
#include <map>
#include <string_view>

#include "engine/core/vector.h"
#include "framework/director/init_once.h"
#include "game/events/events.h"
#include "game/generation/scenario_type.h"

namespace Tolvar::Application::Scenarios {
class Scenario;
}

namespace Tolvar::Application::Managers {

struct ScenariosCounter {
    int32_t monsterScenario = 0;
    int32_t bankScenario = 0;
};

class ScenariosManager {
public:
    using ScenarioType = ::Tolvar::Application::ScenarioType;

    static constexpr std::string_view monsterScenarioCounterKey = "monsterScenarioCounter";
    static constexpr std::string_view bankScenarioCounterKey = "bankScenarioCounter";

    static inline std::map<ScenarioType, Scenarios::Scenario*> scenarios;
    static inline ScenariosCounter scenariosCounter;
    static inline ScenarioType currentScenarioType = ScenarioType::None;
    static inline Scenarios::Scenario* currentScenario = nullptr;
    static inline Engine::Vector3 currentScenarioPosition;
    static inline int32_t currentScenarioBlockIndex = -1;
    static inline int32_t latestShowTime = 0;
    static inline bool isScenarioRunning = false;
    static inline bool isScenarioStopRunning = false;
    static inline bool isShouldGenerate = false;
    static inline bool isStartDelaySet = false;

    static void Initialize();
    static void Subscribe();
    static void Load();
    static void Save();

    static void AcceptScenario() { Events::ScenarioAccepted.Call(); }
    static void CancelScenario() { Events::ScenarioCancelled.Call(); }

    // Less than `scenariosShowDelay` seconds since the last offer.
    static bool IsDelayed();
    // Not revived, a scenario block ahead of the start, and this attempt offers it.
    static bool IsShouldGenerate();
    static void UpdateScenarioShowTime();
    static void UpdateScenariosCounter();
    static const ScenariosCounter& GetScenariosCounter() { return scenariosCounter; }

    static ScenarioType GetCurrentScenarioType() { return currentScenarioType; }
    static void SetCurrentScenarioType(ScenarioType type) { currentScenarioType = type; }
    static Engine::Vector3 GetCurrentScenarioPosition() { return currentScenarioPosition; }
    static void SetCurrentScenarioPosition(Engine::Vector3 position) { currentScenarioPosition = position; }
    static void SetScenarioStopRunning(bool value) { isScenarioStopRunning = value; }
    static void SetScenarioBlockIndex(int32_t index) { currentScenarioBlockIndex = index; }
    static int32_t GetScenarioBlockIndex() { return currentScenarioBlockIndex; }
    static bool IsScenarioRunning() { return isScenarioRunning; }
    static bool IsScenarioStopRunning() { return isScenarioStopRunning; }
    static void SetShouldGenerate(bool value) { isShouldGenerate = value; }

    static void OnPreReset();
    static void OnLaunchStarted();
    static void OnScenarioStopFinished();
    static void OnScenarioAccepted();
    static void OnScenarioCancelled();
    static void OnUpdate();

private:
    // The offer is over: nothing runs, no stop, no scenario block.
    static void EndScenario();
    static inline InitOnce once;
};

}  // namespace Tolvar::Application::Managers
