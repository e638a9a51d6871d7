#pragma once
// The user's level number and the progress of the attempt along the track.
//
// Level numbers: 0 is the tutorial; n >= 1 plays level ((n - 1) mod (L - 1)) + 1 of L levels.
// The number is stored under "values.level", copied into currentLevelIndex at every pre-reset
// (so a number advanced during an attempt takes effect at the next reset) and advanced by one
// when a level is won.
//
// Progress: the furthest block the car has reached and the distance covered on it (a revive keeps
// it). Every frame in the Game state: all cargo lost fails the attempt, less than 3 m (10 in the
// monster race) left wins it — also right after a crash that failed it that frame. An ended
// attempt moves to Revive when it failed and a revive is available, else to Finish; a won one
// then asks for the rate prompt on the rate level. A crash fails the attempt at once.
#include <cstdint>

#include "engine/core/vector.h"
#include "framework/director/init_once.h"
#include "game/managers/tutorial_manager.h"

namespace Tolvar::Application::Generation {
class BlockInfo;
}

namespace Tolvar::Application::Managers {

class LevelsManager {
public:
    // The tutorial's flags (game/managers/tutorial_manager.h).
    using TutorialManager = Managers::TutorialManager;
    static constexpr const char* levelStorageKey = "values.level";
    static constexpr float progressDifferenceOnFinish = 3.0f;
    static constexpr float progressDifferenceOnMonsterTruck = 10.0f;

    static inline int32_t currentSavedLevelIndex = 0;
    static inline int32_t currentLevelIndex = 0;

    // The attempt.
    static inline bool isCurrentLevelStarted = false;
    static inline bool isCurrentLevelFinished = false;
    static inline bool isCurrentLevelSucceed = false;
    static inline bool isPreviousLevelSucceed = false;
    static inline int32_t currentBlockIndex = -1;
    static inline float currentBlockLength = 0;
    static inline Engine::Vector3 blockEndPoint;
    // The travel direction at the end of a straight-run block (zero for a turning block): a car
    // beyond the end point along it has covered the whole block.
    static inline Engine::Vector3 blockEndDirection;
    static inline float passedProgress = 0;
    static inline float progressOnCurrentBlock = 0;
    static inline float passedProgressBeforeScenario = 0;

    static void Initialize();
    static void Load();
    static void Save();
    static void SaveEditor() { Save(); }

    static bool IsTutorialLevel() { return currentLevelIndex == 0; }
    static int32_t GetCurrentLevel() { return currentLevelIndex; }
    // Played from the next pre-reset, stored at the next save.
    static void SetCurrentLevel(int32_t level) { currentSavedLevelIndex = level; }

    // size.w of the block enclosing the marker.
    static float GetBlockLength(const Generation::BlockInfo& blockInfo);
    // A turning block's endPosition; else the block's position + its forward axis × its length.
    static Engine::Vector3 GetBlockEndPoint(const Generation::BlockInfo& blockInfo);

    static float GetLevelLength();
    static float GetLevelLengthProgress() { return passedProgress + progressOnCurrentBlock; }
    static float GetLevelProgress();
    static bool IsLevelFinished() { return GetLevelProgress() >= 1.0f; }
    static bool IsCurrentLevelSucceed() { return isCurrentLevelSucceed; }
    static bool IsPreviousLevelSucceed() { return isPreviousLevelSucceed; }
    static void PerformLevelSucceed();
    static void PerformLevelFailed();
    // The rate prompt follows a won level whose advanced number is showRatePopupLevel.
    static bool IsCanShowRatePopup();
    static void ShowRatePopup();

    static void OnPreReset();
    static void OnReset();
    static void OnGameState();
    static void OnFinishState();
    static void OnUpdate();
    static void OnPlayerChangedCurrentBlock();
    static void OnScenarioAccepted();

    // The attempt's other ends (levels_manager_attempt.cpp): a car held at full throttle that
    // stays below stuckSpeed (m/s) for stuckFailSeconds is wedged against the scenery, and the
    // attempt fails instead of waiting for ever.
    static constexpr float stuckSpeed = 0.5f;
    static constexpr float stuckFailSeconds = 4.0f;
    static inline float stuckSeconds = 0;
    static void SubscribeAttempt();
    static void OnPlayerCrashed();
    static void OnAttemptFinishState();
    static void OnAttemptUpdate();

    // The screens' parts until they exist (levels_manager_stand_in.cpp).
    static constexpr float finishWonResetDelay = 1.5f;
    static constexpr float finishFailedResetDelay = 2.0f;
    static constexpr float finishStopTimeout = 10.0f;
    static constexpr float rateCloseDelay = 0.5f;
    static inline float finishSeconds = 0;
    static inline bool isFinishStopped = false;
    static void SubscribeStandIns();
    static void OnStandInFinishState();
    static void OnPlayerFinishedAndStopped() { isFinishStopped = true; }
    static void OnStandInUpdate();
    static void OnRequestCustomReset();

private:
    static void UpdateProgressOnCurrentBlock();
    static inline InitOnce once;
};

}  // namespace Tolvar::Application::Managers
