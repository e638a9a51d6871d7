/*
 * Opens the steps of a reward ladder one by one as time passes and keeps the progress in storage.
 * Initialize loads the settings and progress and subscribes OnUpdate, which compares the stored
 * opening time with the clock and opens the next step, keeps the current one open or restarts the
 * ladder. ReceiveReward marks the open step as taken, and that stored flag is what lets OnUpdate
 * advance. The setters keep memory and storage in step but do not save; their callers do.
 */
#include "framework/managers/rewards_manager.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/core/log.h"
#include "framework/events/events.h"
#include "framework/helpers/times.h"
#include "framework/helpers/yaml.h"
#include "framework/managers/storage_manager.h"

namespace Tolvar::Managers {

namespace Keys = StorageKeys;

void RewardsManager::Initialize() {
    once.Run([] {
        data = Yaml::DeserializeFile<RewardsData>(rewardsDataFilePath);
        data.Check(rewardsDataFilePath);
        Load();
        Events::Update += &OnUpdate;
    });
}

void RewardsManager::Load() {
    if (StorageManager::GetInt(Keys::rewardsTime) != 0) {
        currentIndex = StorageManager::GetInt(Keys::rewardsIndex);
        currentCircle = StorageManager::GetInt(Keys::rewardsCircle);
        const int32_t steps = static_cast<int32_t>(data.stepValues.size());
        // An index of -1 is valid: it means that no step has opened yet, and the first Advance
        // turns it into 0.
        if (currentIndex < -1 || currentIndex >= steps) {
            // The ladder got shorter since the step was stored: start it again.
            Engine::Log::Warning("Storage key ", Keys::rewardsIndex.key, " holds step ", currentIndex,
                                 " of a ladder of ", steps, " steps (", rewardsDataFilePath,
                                 "); starting again at step 0");
            SetIndex(0);
        }
        KeepClockInBounds();
        ChangeState(StorageManager::GetBool(Keys::rewardsReceived) ? State::Waiting : State::Available);
        return;
    }
    // First launch: the first step opens `timeDelayWhenFirstLaunch` seconds before (or after,
    // when negative) one interval would have passed.
    SetIndex(-1);
    SetCircle(0);
    SetReceived(true);
    // With an interval of 3600 s, a delay of 60 puts the start 3660 s back, so the first step is
    // due at once; a delay of -60 puts it 3540 s back, which leaves 60 s to wait. The sum is done
    // in 64 bits so that its intermediate values cannot overflow.
    SetTime(static_cast<int32_t>(static_cast<int64_t>(Times::NowSeconds()) - data.timeBetweenSteps -
                                 data.timeDelayWhenFirstLaunch));
    StorageManager::Save();
}

void RewardsManager::KeepClockInBounds() {
    const int64_t now = Times::NowSeconds();
    const int64_t stored = StorageManager::GetInt(Keys::rewardsTime);
    const int64_t interval = data.timeBetweenSteps;
    const int64_t longest = std::max<int64_t>(interval, -static_cast<int64_t>(data.timeDelayWhenFirstLaunch));
    // The left side is the wait that remains. With an interval of 3600 s and no delay, a stored
    // time of 10000 at clock 8000 would mean 5600 s, so the start is pulled to 8000 and 3600 s
    // remain. With a delay of -7200 the bound is 7200, and the start may lie up to 3600 s ahead of
    // the clock.
    if (stored + interval - now <= longest)
        return;
    const int64_t pulled = now + longest - interval;
    Engine::Log::Warning("Rewards: the device clock is behind the stored step time (", stored, " > ", now,
                         "); the next step now waits ", longest, " s");
    SetTime(static_cast<int32_t>(pulled));
    StorageManager::Save();
}

void RewardsManager::OnUpdate() {
    KeepClockInBounds();
    if (!Times::IsSecondsElapsedSince(StorageManager::GetInt(Keys::rewardsTime), data.timeBetweenSteps))
        return;
    const bool received = StorageManager::GetBool(Keys::rewardsReceived);
    if (!data.shouldResetWhenStepMissed || received) {
        // A step that was not taken stays open under the same index when resetting is off; just
        // its interval starts again.
        if (received)
            Advance();
        SetReceived(false);
        SetTime(Times::NowSeconds());
        StorageManager::Save();
        ChangeState(State::Available);
        return;
    }
    // The open step was missed and the ladder restarts.
    SetReceived(false);
    // Set directly instead of through Advance: step 0 itself is the one that opens now.
    SetIndex(0);
    SetCircle(0);
    SetTime(Times::NowSeconds());
    StorageManager::Save();
    ChangeState(State::Available);
}

void RewardsManager::Advance() {
    int32_t next = currentIndex + 1;
    // With 7 steps, index 6 goes to 0 and the circle rises by one; from -1 the index becomes 0 and
    // the circle stays.
    if (next >= static_cast<int32_t>(data.stepValues.size())) {
        next = 0;
        SetCircle(currentCircle + 1);
    }
    SetIndex(next);
    StorageManager::Save();
}

void RewardsManager::ChangeState(State value) {
    // Assigned before the events are raised, so a handler that asks for the state gets the new
    // one.
    currentState = value;
    if (value == State::Available)
        Events::RewardStateAvailable.Call();
    else if (value == State::Waiting)
        Events::RewardStateWaiting.Call();
    Events::RewardStateChanged.Call();
}

void RewardsManager::ReceiveReward() {
    Initialize();
    if (currentState != State::Available)
        throw std::logic_error("Can't receive reward when state of RewardsManager is not State.Available 😓");
    // The opening time is left alone: a step taken 1000 s after it opened, with an interval of
    // 3600 s, leaves 2600 s until the next one.
    SetReceived(true);
    ChangeState(State::Waiting);
    StorageManager::Save();
}

RewardsManager::State RewardsManager::GetState() {
    Initialize();
    return currentState;
}

int32_t RewardsManager::GetCurrentIndex() {
    Initialize();
    return currentIndex;
}

int32_t RewardsManager::GetCurrentCircle() {
    Initialize();
    return currentCircle;
}

const RewardsManager::RewardsData& RewardsManager::GetRewardsData() {
    Initialize();
    return data;
}

int32_t RewardsManager::GetStepValues(int32_t stepIndex) {
    Initialize();
    if (stepIndex < 0 || stepIndex >= static_cast<int32_t>(data.stepValues.size()))
        throw std::out_of_range("RewardsManager: no step " + std::to_string(stepIndex) + " in " +
                                rewardsDataFilePath + " (it has " + std::to_string(data.stepValues.size()) +
                                " steps)");
    return data.stepValues[static_cast<size_t>(stepIndex)].stepRewardCurrency;
}

int32_t RewardsManager::GetNextStepTime() {
    Initialize();
    return StorageManager::GetInt(Keys::rewardsTime) + data.timeBetweenSteps;
}

void RewardsManager::SetIndex(int32_t value) {
    currentIndex = value;
    StorageManager::SetInt(Keys::rewardsIndex.key, value);
}

void RewardsManager::SetCircle(int32_t value) {
    currentCircle = value;
    StorageManager::SetInt(Keys::rewardsCircle.key, value);
}

void RewardsManager::SetReceived(bool value) {
    StorageManager::SetBool(Keys::rewardsReceived.key, value);
}

void RewardsManager::SetTime(int32_t value) {
    StorageManager::SetInt(Keys::rewardsTime.key, value);
}

void RewardsManager::ResetForTests() {
    Events::Update -= &OnUpdate;
    once = InitOnce{};
    data = RewardsData{};
    currentState = State::None;
    currentIndex = -1;
    currentCircle = 0;
}

}  // namespace Tolvar::Managers
