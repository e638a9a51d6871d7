#pragma once
// A repeating ladder of reward steps across runs of the application: one step opens every
// `timeBetweenSteps` seconds of the device clock (Times), counted from the moment the previous
// step opened. Progress lives in the preference store ("rewards.time", "rewards.index",
// "rewards.circle", "rewards.received"); every change is written at once.
//
// The device clock belongs to the player, so it may jump between runs or during one:
//  - forwards: the next step is due at once, but one evaluation opens one step only, so a jump
//    of many intervals pays one step (or, with resetting on and the open step untaken, restarts
//    the ladder), never one per interval skipped;
//  - backwards: the wait for the next step is never longer than the longest wait the settings
//    can ask for, max(timeBetweenSteps, -timeDelayWhenFirstLaunch). A stored opening time that
//    would make it longer (the clock was moved back) is pulled in to that bound and saved, so a
//    taken step does not open again early and the ladder never locks.
#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "framework/director/init_once.h"
#include "framework/helpers/data_error.h"
#include "framework/helpers/fields.h"

namespace Tolvar::Managers {

struct RewardsStepValue {
    int32_t stepRewardCurrency = 0;
    static constexpr auto Fields() {
        return std::tuple{MakeField("stepRewardCurrency", &RewardsStepValue::stepRewardCurrency)};
    }
};

// "Settings/settings.rewards" (YAML; keys are the member names).
struct RewardsData {
    bool shouldResetWhenStepMissed = false;
    int32_t timeBetweenSteps = 0;          // seconds
    int32_t timeDelayWhenFirstLaunch = 0;  // seconds; negative postpones the first step
    std::vector<RewardsStepValue> stepValues;

    static constexpr auto Fields() {
        return std::tuple{MakeField("shouldResetWhenStepMissed", &RewardsData::shouldResetWhenStepMissed),
                          MakeField("timeBetweenSteps", &RewardsData::timeBetweenSteps),
                          MakeField("timeDelayWhenFirstLaunch", &RewardsData::timeDelayWhenFirstLaunch),
                          MakeField("stepValues", &RewardsData::stepValues)};
    }

    // A ladder that can run: at least one step, an interval of at least one second (an
    // interval of 0 would open a step every frame), no negative amounts. Throws DataError
    // naming `source` and the field. Shared with the content builder.
    void Check(std::string_view source) const {
        const std::string file(source);
        if (timeBetweenSteps < 1)
            throw DataError(file, "timeBetweenSteps", "must be at least 1 second");
        if (stepValues.empty())
            throw DataError(file, "stepValues", "needs at least one step");
        for (size_t i = 0; i < stepValues.size(); ++i)
            if (stepValues[i].stepRewardCurrency < 0)
                throw DataError(file, "stepValues[" + std::to_string(i) + "].stepRewardCurrency",
                                "must not be negative");
    }
};

class RewardsManager {
public:
    enum class State : int32_t { None = 0, Waiting = 1, Available = 2 };

    using StepValue = RewardsStepValue;
    using RewardsData = Managers::RewardsData;

    static constexpr const char* rewardsDataFilePath = "Settings/settings.rewards";

    // Once: reads the settings (a missing or bad file fails), loads or starts the progress,
    // subscribes to Update.
    static void Initialize();

    static State GetState();
    static int32_t GetCurrentIndex();
    static int32_t GetCurrentCircle();
    static const RewardsData& GetRewardsData();
    // stepRewardCurrency of the step; fails for an index outside the ladder.
    static int32_t GetStepValues(int32_t stepIndex);
    // Stored "rewards.time" + timeBetweenSteps (local seconds since 1970).
    static int32_t GetNextStepTime();
    // Takes the open step (the caller grants the currency). Fails outside Available.
    static void ReceiveReward();

    static void OnUpdate();

    // Tests: forgets the run (unsubscribes, state back to None); the store is left alone.
    static void ResetForTests();

private:
    static void Load();
    static void ChangeState(State value);
    static void Advance();
    static void KeepClockInBounds();
    static void SetIndex(int32_t value);
    static void SetCircle(int32_t value);
    static void SetReceived(bool value);
    static void SetTime(int32_t value);

    static inline InitOnce once;
    static inline RewardsData data;
    static inline State currentState = State::None;
    static inline int32_t currentIndex = -1;
    static inline int32_t currentCircle = 0;
};

}  // namespace Tolvar::Managers
