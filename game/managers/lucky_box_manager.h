#pragma once
// The lucky box. On a level that has one (every `luckyBoxFrequency`-th level, not the tutorial,
// not while a won car waits to be claimed, and only while enabled) the box is dropped at the
// finish block's spawn point once the cargo is unloaded, and the state becomes LuckyBox. A
// rewarded advert opens it: the reward grows with every box received, box n ranging from
// S + P·n(n+1)/2 to S + P·(n+1)(n+2)/2 (S `luckyBoxCurrencyStart`, P the progression), drawn
// at random and rounded down to the step. The coins are credited and the count stored at once.
#include <cstdint>
#include <string_view>

#include "engine/core/quaternion.h"
#include "engine/core/vector.h"
#include "framework/director/init_once.h"

namespace Engine {
class Transform;
}

namespace Tolvar {
class PoolableBlock;
}

namespace Tolvar::Application::Entities {
class LuckyBox;
class LuckyBoxSpawnPoint;
}  // namespace Tolvar::Application::Entities

namespace Tolvar::Application::Managers {

class LuckyBoxManager {
public:
    static constexpr std::string_view receivedBoxesStorageKey = "luckybox.receivedBoxes";

    static inline Entities::LuckyBoxSpawnPoint* luckyBoxSpawnPoint = nullptr;
    static inline PoolableBlock* luckyBoxPoolableBlock = nullptr;
    static inline Entities::LuckyBox* luckyBox = nullptr;
    static inline int32_t currentLevelCurrencyReward = 0;

    static void Initialize();
    static void Subscribe();

    static bool IsCurrentLevelHasLuckyBox();
    static bool IsLuckyBoxEnabled();
    // The box's block at the spawn point, turned as the spawn point is.
    static void SpawnLuckyBox();
    // Opens the box, credits the next reward without events and stores the count + 1.
    static void Open();
    static int32_t GetNextCurrencyAmount();
    static void CalculateMinMaxCurrency(int32_t receivedBox, int32_t& min, int32_t& max);
    static int32_t GetReceivedBoxesCount();
    static int32_t GetCurrentLevelCurrencyReward() { return currentLevelCurrencyReward; }
    static Engine::Vector3 GetLuckyBoxPosition();
    static Engine::Transform* GetLuckyBoxSpawnTransfrom();

    static void OnCargoUnloadFinished();
    static void OnReset();

private:
    static inline InitOnce once;
};

}  // namespace Tolvar::Application::Managers
