/*
 * Runs a repeating list of presents in which one present at a time is counted down against the
 * device clock. Initialize loads the list and the stored position, then subscribes the two
 * handlers. GetState derives the state from the stored start time and the current present's wait,
 * OnUpdate announces the step from Waiting to Available, and OnPresentReceived moves on to the
 * next present and starts its wait. The index in memory mirrors the stored one, so both have to
 * change together.
 */
#include "framework/managers/present_manager.h"

#include "engine/core/log.h"
#include "framework/events/events.h"
#include "framework/helpers/times.h"
#include "framework/helpers/yaml.h"
#include "framework/managers/storage_manager.h"

namespace Tolvar::Managers {

namespace Keys = StorageKeys;

void PresentManager::Initialize() {
    once.Run([] {
        data = Yaml::DeserializeFile<PresentData>(presentDataFilePath);
        data.Check(presentDataFilePath);
        if (StorageManager::GetInt(Keys::presentTime) == 0) {
            StorageManager::SetInt(Keys::presentTime.key, Times::NowSeconds());
            StorageManager::SetInt(Keys::presentIndex.key, 0);
            StorageManager::Save();
        } else {
            index = StorageManager::GetInt(Keys::presentIndex);
            // The settings can hold fewer presents than when the index was stored, and CurrentWait
            // subscripts with it unchecked: index 5 of 3 presents goes back to 0. The stored start
            // time stays, so time already waited counts towards present 0.
            if (index < 0 || index >= static_cast<int32_t>(data.values.size())) {
                Engine::Log::Warning("Storage key ", Keys::presentIndex.key, " holds present ", index, " of ",
                                     data.values.size(), " (", presentDataFilePath, "); starting again at 0");
                index = 0;
                StorageManager::SetInt(Keys::presentIndex.key, 0);
                StorageManager::Save();
            }
        }
        GetState();
        Events::PresentReceived += &OnPresentReceived;
        Events::Update += &OnUpdate;
    });
}

int32_t PresentManager::CurrentWait() {
    return data.values[static_cast<size_t>(index)].time;
}

PresentManager::State PresentManager::GetState() {
    Initialize();
    const int32_t now = Times::NowSeconds();
    if (StorageManager::GetInt(Keys::presentTime) > now) {
        Engine::Log::Warning("Presents: the device clock is behind the stored wait start (",
                             StorageManager::GetInt(Keys::presentTime), " > ", now,
                             "); the wait starts again");
        StorageManager::SetInt(Keys::presentTime.key, now);
        StorageManager::Save();
    }
    state = Times::IsSecondsElapsedSince(StorageManager::GetInt(Keys::presentTime), CurrentWait())
                ? State::Available
                : State::Waiting;
    return state;
}

bool PresentManager::IsPresentAvailable() {
    return GetState() == State::Available;
}

int32_t PresentManager::GetTime() {
    Initialize();
    return StorageManager::GetInt(Keys::presentTime) + CurrentWait();
}

int32_t PresentManager::GetIndex() {
    Initialize();
    return index;
}

const PresentManager::PresentData& PresentManager::GetData() {
    Initialize();
    return data;
}

void PresentManager::OnUpdate() {
    // GetState overwrites state, so the old value has to be read first. Once it is Available the
    // call is skipped, which keeps the event from being raised again on each update.
    if (state == State::Waiting && GetState() == State::Available)
        Events::PresentBecameAvailable.Call();
}

void PresentManager::OnPresentReceived() {
    // The state is kept as it was (Available) until the next evaluation; the check itself
    // must not store anything, so it compares the clock directly.
    if (!Times::IsSecondsElapsedSince(StorageManager::GetInt(Keys::presentTime), CurrentWait())) {
        Engine::Log::Warning("Presents: present ", index, " was handed out before it was due; ignored");
        return;
    }
    // Wraps at the end: with 3 presents the index goes 0, 1, 2, 0. This has to follow the check
    // above, because CurrentWait reads the index.
    index = index + 1 >= static_cast<int32_t>(data.values.size()) ? 0 : index + 1;
    StorageManager::SetInt(Keys::presentIndex.key, index);
    StorageManager::SetInt(Keys::presentTime.key, Times::NowSeconds());
    StorageManager::Save();
}

void PresentManager::ResetForTests() {
    Events::PresentReceived -= &OnPresentReceived;
    Events::Update -= &OnUpdate;
    once = InitOnce{};
    data = PresentData{};
    state = State::None;
    index = 0;
}

}  // namespace Tolvar::Managers
