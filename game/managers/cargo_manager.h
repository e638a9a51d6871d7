#pragma once
// The level's load of loose cargo: created at every post-reset from the level's cargo block
// (at (0, 3, -1.75), or 1.75 m behind the revive spawn point), declared loaded 0.15 s later (at
// once after a revive), counted in the car every fifth frame of Game and Finish by an upward
// sweep of a box over the bed, and at the finish flown piece by piece into the factory's tube.
//
// Progress is current / start count (1 with no pieces at all); stars follow the settings'
// starsCollectionPercents (element i: the percent needed for i stars, element 0 unused), never
// below one. An unloading that finds nothing left in the car finishes at once, so the finish
// never waits for pieces that fell out on the way.
#include <cstdint>
#include <vector>

#include "engine/core/vector.h"
#include "engine/tween/tween.h"
#include "framework/director/init_once.h"
#include "game/serialization/cargo_records.h"

namespace Engine {
class Collider;
}
namespace Tolvar {
class PoolableBlock;
}
namespace Tolvar::Application::Entities {
class Cargo;
class Character;
class FinishTube;
}  // namespace Tolvar::Application::Entities

namespace Tolvar::Application::Managers {

class CargoManager {
public:
    static constexpr float cargoLoadingStep = 0.15f;
    static constexpr const char* cargoLayerName = CargoRecord::layerName;
    static constexpr Engine::Vector3 cargoSpawnPosition{0, 3, -1.75f};
    static constexpr Engine::Vector3 cargoCheckOffset{0, 2.01f, -1.75f};
    static constexpr float cargoCheckDistance = 10.0f;
    static constexpr int32_t cargoCheckFrames = 5;

    static inline Engine::Vector3 cargoCheckBounds{1.45f, 1.6f, 2.1f};
    static inline std::vector<Entities::Cargo*> savedCargos;
    static inline std::vector<Entities::Cargo*> previousCargosInCabine;
    static inline Engine::Sequence cargoLoadSequence;
    static inline PoolableBlock* cargoBlock = nullptr;
    static inline int32_t playerCargoStartCount = 0;
    static inline int32_t playerCargoCurrentCount = 0;
    static inline int32_t currentFrame = 0;
    static constexpr int32_t reviveSettleFrames = 30;
    static inline int32_t settleFrames = 0;
    static inline bool isCargoLoaded = false;
    static inline bool isCargoUnloaded = false;

    static void Initialize();

    static void CreateRandomCargo(Entities::Character* character);
    static void AnimateCargoToTube(Entities::FinishTube& tube);
    // The flight of savedCargos, as AnimateCargoToTube starts it once it has gathered them:
    // piece k leaves after 0.3 + 0.2 k s and reaches the pick-up point 0.7 s later.
    static void AnimateSavedCargoToTube(Entities::FinishTube& tube);
    // The cargo colliders in the sweep over the character's bed, in a stable order.
    static const std::vector<Engine::Collider*>& GetCargos(const Entities::Character& character);
    static void UpdateCargosInCar(const std::vector<Engine::Collider*>& cargoHits);
    static float GetPlayerCargoProgress();
    static int32_t GetStarsAmount();
    // The stars table on its own: the percents are the settings' starsCollectionPercents.
    static int32_t StarsFor(float progress, const std::vector<int32_t>& percents);
    static int32_t GetSavedCargosAmount() { return static_cast<int32_t>(savedCargos.size()); }
    static bool IsCargoShouldUpdateVelocity();
    static bool IsCheckForCargos();
    static bool IsCargoLoaded() { return isCargoLoaded; }
    static bool IsCargoUnloaded() { return isCargoUnloaded; }
    static void DestroyCargos();

    static void OnPreReset();
    static void OnPostReset();
    static void OnUpdate();
    // The frame's step of OnUpdate for one character: on every fifth frame of Game or Finish the
    // load in its bed is counted and marked.
    static void CountFor(const Entities::Character* character);

private:
    static void FinishLoading();
    static void FinishUnloading();
    static inline std::vector<Engine::Collider*> hits;
    static inline std::vector<Entities::Cargo*> pieces;
    static inline InitOnce once;
};

}  // namespace Tolvar::Application::Managers
