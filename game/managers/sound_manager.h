#pragma once
// The game's sound effects: every handler plays its entry of the sound settings asset
// ("settings.sound") through the sound service, so nothing plays while sound is switched off.
// A list entry is drawn at random per play. Three looping sounds are owned here until the event
// that ends them; starting one of a kind first stops the one before, so at most one of each plays.
#include <string>

#include "framework/director/init_once.h"
#include "framework/events/event_types.h"
#include "game/events/event_types.h"

namespace Tolvar::Audio::Entities {
class Node;
}

namespace Tolvar::Application::Managers {

class SoundManager {
public:
    using AudioNode = ::Tolvar::Audio::Entities::Node;

    static constexpr float tubeTextureFadeIn = 0.2f;
    static constexpr float tubeTextureFadeOut = 0.1f;

    static inline AudioNode* tubeTexture = nullptr;
    static inline AudioNode* reviveRopeMoveTexture = nullptr;
    static inline AudioNode* holdBoostTexture = nullptr;

    static void Initialize();
    static void Subscribe();

    // The service takes every node back next: the loops stop and the slots empty, so none keeps a
    // node that is later handed to another sound.
    static void OnSoundDisabled();
    static void OnLevelFinished(int level);
    static void OnCoinCollected();
    static void OnCargoCollidesWithCargo(Entities::Cargo* cargo);
    static void OnGameState();
    static void OnButtonDown();
    static void OnPlayerCollisionWithCar();
    static void OnCargoUnloadStarted();
    static void OnParticleDustFinished();
    static void OnStarAnimationFinished(float pitch);
    static void OnTutorialStepSucceed(::Tolvar::Entities::Node* step);
    static void OnCargoCollisionWithTube(float pitch);
    static void OnCargoParticleExplosionCreated(Entities::Particle* explosion);
    static void OnToggleButtonOn();
    static void OnToggleButtonOff();
    static void OnStoreBackButtonClicked();
    static void OnStoreButtonClicked();
    static void OnStorePageChanged(int page);
    static void OnStoreCarSelected(int car);
    static void OnStoreCarUpgraded(int car, UpgradeType type);
    static void OnPistolShoot(Entities::Pistol* pistol);
    static void OnSpineEvent(const std::string& name);
    static void OnStateChanged();
    static void OnLuckyBoxOpened();
    static void OnMonsterRaceStartTimerTicked(int time);
    static void OnMonsterRaceStarted();
    static void OnChestBestRewardOpened();
    static void OnChestOpened(const ChestReward& reward);
    static void OnDeniedPurchase();
    static void OnHoldBoostStarted();
    static void OnHoldBoostFinished();

    // Tests: handlers removed, slots empty, not initialised.
    static void ResetForTests();

private:
    static void Link(bool on);

    static inline InitOnce once;
    // Raised just before the chest's ChestOpened when it held the best reward.
    static inline bool bestRewardOpened = false;
};

}  // namespace Tolvar::Application::Managers
