#pragma once
// Analytics: the game's level and stage progress passed on to the platform's analytics through
// slots (a binding appends its reporting functions at the registration stage; unbound, the
// reports are dropped), and the catalogue of named events ("Settings/settings.analytics") that
// code can send through the event bus as AnalyticsRequest.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "framework/director/init_once.h"
#include "framework/services/analytics/analytics_event.h"
#include "framework/services/bridge/slot.h"

namespace Tolvar {

class Analytics {
public:
    static constexpr const char* analyticsDataFilePath = "Settings/settings.analytics";
    static constexpr int32_t score = 0;  // the score sent with stage results

    static inline ActionSlot<void(int32_t level)> levelStarted;
    static inline ActionSlot<void(int32_t level)> levelFinished;
    static inline ActionSlot<void(int32_t level, int32_t score)> levelSucceed;
    static inline ActionSlot<void(int32_t level, int32_t score)> levelFailed;
    static inline ActionSlot<void(int32_t level, int32_t stage)> stageStarted;
    static inline ActionSlot<void(int32_t level, int32_t stage)> stageFinished;
    static inline ActionSlot<void(int32_t level, int32_t stage)> stageSucceed;
    static inline ActionSlot<void(int32_t level, int32_t stage)> stageFailed;

    // Once: reads the catalogue (a missing or bad file fails, naming the file and the field) and
    // subscribes the level and stage events.
    static void Initialize();

    // The first catalogue event with that id; fails with "There is no event with id: <id>".
    static AnalyticsEvent& GetEvent(std::string_view id);
    static AnalyticsEvent& GetEventWithParameter(std::string_view id, std::string_view parameter,
                                                 AnalyticsValue value);
    // Raises AnalyticsRequest(e).
    static void SendEvent(AnalyticsEvent& e);
    static void SendEvent(std::string_view id);
    // Sets the parameter first: an unknown parameter fails before anything is raised.
    static void SendEventWithParameter(std::string_view id, std::string_view parameter, AnalyticsValue value);
    static const std::vector<AnalyticsEvent>& GetEvents();

    static void OnLevelStarted(int level);
    static void OnLevelFinished(int level);
    static void OnLevelSucceed(int level, int score);
    static void OnLevelFailed(int level, int score);
    static void OnStageStarted(int level, int stage);
    static void OnStageFinished(int level, int stage);
    static void OnStageSucceed(int level, int stage);
    static void OnStageFailed(int level, int stage);

    // Tests: unsubscribes, forgets the catalogue and empties the slots.
    static void ResetForTests();

private:
    static inline InitOnce once;
    static inline std::vector<AnalyticsEvent> events;
};

}  // namespace Tolvar
