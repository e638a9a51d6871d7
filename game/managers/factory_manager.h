#pragma once
// The finish factory's steps of the delivery. When the won car has stopped in the factory
// (PlayerFinishedAndStopped), unless a scenario runs: on the next tween update the load flies
// into the tube with its dust (not in the Rate or ChestRoom states) and the progress board fills
// (straight to full with every car owned). The first piece collected lights the stars, every
// piece entering the tube bumps its throat, the end of the unloading stops the dust. The tube
// and the board register themselves here when their block is built.
//
// The skin progress the board shows is the skin manager's once it keeps one (the two slots
// below); until then a stand-in kept for the run grows on every won level by the cargo share
// (ceil(progress × 100 / 3)), clamped at 100 and starting over after it was full.
#include "engine/tween/tween.h"
#include "framework/director/init_once.h"

#include "engine/core/vector.h"

namespace Tolvar::Application::Entities {
class FinishTube;
class FinishFactoryProgress;
class FactoryRollet;
}  // namespace Tolvar::Application::Entities

namespace Tolvar::Application::Managers {

class FactoryManager {
public:
    static inline Entities::FinishTube* tube = nullptr;
    static inline Entities::FinishFactoryProgress* progress = nullptr;

    // Skin progress (0..100) and whether every car is owned; unset: the stand-in below.
    static inline float (*skinProgress)() = nullptr;
    static inline bool (*allSkinsUnlocked)() = nullptr;
    static inline float standInSkinProgress = 0;

    static void Initialize();
    static void InitializeTube(Entities::FinishTube* finishTube) { tube = finishTube; }
    static void InitializeProgress(Entities::FinishFactoryProgress* finishProgress) {
        progress = finishProgress;
    }
    // The roller doors register themselves when the finish block is built.
    static inline Entities::FactoryRollet* newCarRollet = nullptr;
    static inline Entities::FactoryRollet* chestRoomRollet = nullptr;
    static void InitializeNewCarRollet(Entities::FactoryRollet* rollet) { newCarRollet = rollet; }
    static void InitializeChestRoomRollet(Entities::FactoryRollet* rollet) { chestRoomRollet = rollet; }
    // Where the next car waits behind the new-car door (the origin without a door).
    static Engine::Vector3 GetSpawnCarPosition();
    static Engine::Vector3 GetSpawnCarRotation();
    static Engine::Vector3 GetChestRoomCarPosition();
    // The board is full: with the progress won and a car left to win, the new-car door opens.
    static void OnFinishProgressFinishFilled();
    static void OnChestRoomState();

    static float GetSkinProgress();
    static bool IsAllSkinsUnlocked();

    static void MoveCargosToTube();
    static void FillProgress();

    static void OnPreReset();
    static void OnLevelSucceed(int level, int stars);
    static void OnPlayerFinishedAndStopped();
    static void OnFirstCargoCollected();
    static void OnCargoCollisionWithTube(float pitch);
    static void OnCargoUnloadFinished();

private:
    static inline Engine::Sequence startSequence;
    static inline InitOnce once;
};

}  // namespace Tolvar::Application::Managers
