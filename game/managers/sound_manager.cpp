/*
 * Answers game and framework events with sounds. Link ties each event to its handler, and most
 * handlers play one settings entry and forget the node. Loops are different: their nodes stay in
 * static slots, and StopSlot ends them when the matching event, a replacement or the sound switch
 * calls for it. The helpers accept a missing node, so handlers can pass on the result of Play
 * without checking it.
 */
#include "game/managers/sound_manager.h"

#include <vector>

#include "engine/core/random.h"
#include "engine/core/transform.h"
#include "framework/audio/audio_node.h"
#include "framework/audio/sound.h"
#include "framework/entities/node.h"
#include "framework/events/events.h"
#include "game/entities/car/car.h"
#include "game/entities/coin/coin.h"
#include "game/entities/particle.h"
#include "game/events/events.h"
#include "game/managers/levels_manager.h"
#include "game/managers/player_manager.h"
#include "game/managers/scenarios_manager.h"
#include "game/managers/settings_manager.h"
#include "game/managers/states_manager.h"
#if __has_include("game/entities/cargo/cargo.h")
#include "game/entities/cargo/cargo.h"
// Set when the cargo class is available. Without it Cargo is only a declared name, which the
// compiler cannot convert to the Node pointer that Attach takes.
#define TOLVAR_SOUND_HAS_CARGO 1
#endif

namespace Tolvar::Application::Managers {

namespace {

using AudioNode = SoundManager::AudioNode;
using Reference = ::Tolvar::Audio::Reference;

Settings::Sound& Sounds() {
    return SettingsManager::sound();
}

AudioNode* Play(const Reference& reference, bool loop = false) {
    return ::Tolvar::Sound::Play(reference, loop);
}

// Returns a pointer into the given list, not a copy, so the list must outlive its use. An empty
// list gives nullptr, which PlayAny turns into silence.
const Reference* Pick(const std::vector<Reference>& choices) {
    if (choices.empty())
        return nullptr;
    return &choices[static_cast<size_t>(Engine::EffectsRandom::Range(0, static_cast<int>(choices.size())))];
}

AudioNode* PlayAny(const std::vector<Reference>& choices) {
    const Reference* r = Pick(choices);
    return r ? Play(*r) : nullptr;
}

// The sound follows its source: parented without keeping its world placement.
void Attach(AudioNode* node, ::Tolvar::Entities::Node* source) {
    if (!node || !source)
        return;
    // With the world placement dropped, the zero local position on the next line puts the sound
    // exactly on its source, and it moves along from there.
    node->GetTransform().SetParent(&source->GetTransform(), false);
    node->GetTransform().SetLocalPosition({});
}

// Takes the slot by reference so that it can empty it. A node that is no longer created is not
// stopped again, but the slot is cleared in either case, which makes the call harmless on an empty
// or outdated slot.
void StopSlot(AudioNode*& slot) {
    if (slot && slot->isCreated)
        slot->Stop();
    slot = nullptr;
}

// A looping sound that starts silent and fades to its own volume.
AudioNode* FadeIn(const Reference& reference, float time) {
    AudioNode* node = Play(reference, true);
    if (!node)
        return nullptr;
    // Silenced before the fade is queued, so the loop is not heard at full volume first.
    // Sequence() then closes the queued steps into a running sequence.
    node->SetVolume(0);
    node->Volume(time, reference.volume);
    node->Sequence();
    return node;
}

}  // namespace

void SoundManager::Initialize() {
    once.Run([] {
        // The coin's own stand-in sound gives way: its sound plays here, at CoinCollected.
        Entities::Coin::collectSound = nullptr;
        Subscribe();
    });
}

void SoundManager::Subscribe() {
    Link(true);
}

// One table serves both directions: what Link(true) adds, Link(false) removes. A new handler
// belongs here and not in Subscribe, or ResetForTests would leave it attached.
void SoundManager::Link(bool on) {
    const auto link = [on](auto& event, auto handler) {
        if (on)
            event += handler;
        else
            event -= handler;
    };
    link(::Tolvar::Events::SoundDisabled, &OnSoundDisabled);
    link(::Tolvar::Events::LevelFinished, &OnLevelFinished);
    link(::Tolvar::Events::ButtonDown, &OnButtonDown);
    link(::Tolvar::Events::SpineEvent, &OnSpineEvent);
    link(Events::CoinCollected, &OnCoinCollected);
    link(Events::CargoCollidesWithCargo, &OnCargoCollidesWithCargo);
    link(Events::GameState, &OnGameState);
    link(Events::PlayerCollisionWithCar, &OnPlayerCollisionWithCar);
    link(Events::CargoUnloadStarted, &OnCargoUnloadStarted);
    link(Events::ParticleDustFinished, &OnParticleDustFinished);
    link(Events::StarAnimationFinished, &OnStarAnimationFinished);
    link(Events::TutorialStepSucceed, &OnTutorialStepSucceed);
    link(Events::CargoCollisionWithTube, &OnCargoCollisionWithTube);
    link(Events::CargoParticleExplosionCreated, &OnCargoParticleExplosionCreated);
    link(Events::ToggleButtonOn, &OnToggleButtonOn);
    link(Events::ToggleButtonOff, &OnToggleButtonOff);
    link(Events::StoreBackButtonClicked, &OnStoreBackButtonClicked);
    link(Events::StoreButtonClicked, &OnStoreButtonClicked);
    link(Events::StorePageChanged, &OnStorePageChanged);
    link(Events::StoreCarSelected, &OnStoreCarSelected);
    link(Events::StoreCarUpgraded, &OnStoreCarUpgraded);
    link(Events::PistolShoot, &OnPistolShoot);
    link(Events::StateChanged, &OnStateChanged);
    link(Events::LuckyBoxOpened, &OnLuckyBoxOpened);
    link(Events::MonsterRaceStartTimerTicked, &OnMonsterRaceStartTimerTicked);
    link(Events::MonsterRaceStarted, &OnMonsterRaceStarted);
    link(Events::ChestBestRewardOpened, &OnChestBestRewardOpened);
    link(Events::ChestOpened, &OnChestOpened);
    link(Events::DeniedPurchase, &OnDeniedPurchase);
    link(Events::HoldBoostStarted, &OnHoldBoostStarted);
    link(Events::HoldBoostFinished, &OnHoldBoostFinished);
}

void SoundManager::OnSoundDisabled() {
    StopSlot(tubeTexture);
    StopSlot(reviveRopeMoveTexture);
    StopSlot(holdBoostTexture);
}

void SoundManager::OnLevelFinished(int) {
    // The event alone is not enough: the levels manager must also report the level as finished,
    // and the tutorial level ends without this sound.
    if (!LevelsManager::IsLevelFinished() || LevelsManager::IsTutorialLevel())
        return;
    Play(ScenariosManager::isScenarioRunning ? Sounds().scenarioMonsterFinished : Sounds().finishSound);
}

void SoundManager::OnCoinCollected() {
    Play(Sounds().coinCollected);
}

void SoundManager::OnCargoCollidesWithCargo([[maybe_unused]] Entities::Cargo* cargo) {
    // Drawn and played even when the cargo class is unavailable; only the attachment below depends
    // on it.
    [[maybe_unused]] AudioNode* node = PlayAny(Sounds().collisionCargoWithCargo);
#ifdef TOLVAR_SOUND_HAS_CARGO
    Attach(node, cargo);
#endif
}

void SoundManager::OnGameState() {
    Play(Sounds().tapToPlay);
}

void SoundManager::OnButtonDown() {
    Play(Sounds().defaultButtonPointerDown);
}

void SoundManager::OnPlayerCollisionWithCar() {
    AudioNode* node = PlayAny(Sounds().collisionPlayerWithCar);
    // With no player car the sound still plays, only without a source to follow.
    if (Entities::Car* car = PlayerManager::GetPlayerCar())
        Attach(node, car);
}

void SoundManager::OnCargoUnloadStarted() {
    Play(Sounds().tubeOn);
    // Emptied before the slot is overwritten, otherwise a loop from an earlier unload would play
    // on with nothing left pointing to it.
    StopSlot(tubeTexture);
    tubeTexture = FadeIn(Sounds().tubeTexture, tubeTextureFadeIn);
}

void SoundManager::OnParticleDustFinished() {
    if (AudioNode* node = tubeTexture; node && node->isCreated) {
        // The slot lets go now; the fading node stops itself, so a new unload starts clean.
        tubeTexture = nullptr;
        // An unload shorter than the 0.2 s fade-in would still be raising the volume; that tween
        // has to go before the fade-out starts.
        node->StopTweens(false, false);
        node->Volume(tubeTextureFadeOut, 0);
        // Checked again at the end of the 0.1 s fade, because the node may have been taken back
        // meanwhile, for example when sound was switched off.
        node->Finish([node] {
            if (node->isCreated)
                node->Stop();
        });
        node->Sequence();
    } else {
        // The node is already gone, so there is nothing to fade, and the outdated pointer is
        // dropped.
        tubeTexture = nullptr;
    }
    Play(Sounds().tubeOff);
}

// Calls the service by its full name on purpose: the local Play takes a bool as its second
// argument, so a pitch such as 1.2 would silently become loop = true.
void SoundManager::OnStarAnimationFinished(float pitch) {
    ::Tolvar::Sound::Play(Sounds().star, pitch);
}

void SoundManager::OnTutorialStepSucceed(::Tolvar::Entities::Node*) {
    Play(Sounds().tutorialSucceed);
}

// Fully qualified for the same reason as in OnStarAnimationFinished: the pitch must not be read as
// the loop flag.
void SoundManager::OnCargoCollisionWithTube(float pitch) {
    ::Tolvar::Sound::Play(Sounds().cargoCollisionWithTube, pitch);
}

void SoundManager::OnCargoParticleExplosionCreated(Entities::Particle* explosion) {
    Attach(PlayAny(Sounds().barrelExplosion), explosion);
}

void SoundManager::OnToggleButtonOn() {
    Play(Sounds().toggleButtonOn);
}

void SoundManager::OnToggleButtonOff() {
    Play(Sounds().toggleButtonOff);
}

void SoundManager::OnStoreBackButtonClicked() {
    Play(Sounds().storeBackButtonClicked);
}

void SoundManager::OnStoreButtonClicked() {
    Play(Sounds().storeButtonClicked);
}

void SoundManager::OnStorePageChanged(int) {
    Play(Sounds().storePageChanged);
}

void SoundManager::OnStoreCarSelected(int) {
    Play(Sounds().storeCarSelected);
}

void SoundManager::OnStoreCarUpgraded(int, UpgradeType) {
    Play(Sounds().storeUpgradeButtonClicked);
}

// The pistol's class joins with the police; until then the shot plays where the listener is.
void SoundManager::OnPistolShoot(Entities::Pistol*) {
    PlayAny(Sounds().pistolShot);
}

// Names are compared exactly, so the spelling here, "ropeTrow" included, has to match the event
// names in the animation. Other names are ignored. The rope loop begins at "ropeMoving" and
// normally ends at "evacuatorMoveOut".
void SoundManager::OnSpineEvent(const std::string& name) {
    const Settings::Sound& s = Sounds();
    if (name == "evacuatorBlink") {
        Play(s.evacuatorBlink);
    } else if (name == "ropeHit") {
        Play(s.ropeHit);
    } else if (name == "ropeTrow") {
        Play(s.ropeTrow);
    } else if (name == "ropeMoving") {
        StopSlot(reviveRopeMoveTexture);
        reviveRopeMoveTexture = Play(s.ropeMoving, true);
    } else if (name == "evacuatorMoveOut") {
        StopSlot(reviveRopeMoveTexture);
        Play(s.evacuatorMoveOut);
    }
}

void SoundManager::OnStateChanged() {
    // Covers a revive left before its animation reached "evacuatorMoveOut"; without this the rope
    // loop would carry on into the next state.
    if (StatesManager::currentState != StatesManager::State::Revive)
        StopSlot(reviveRopeMoveTexture);
}

void SoundManager::OnLuckyBoxOpened() {
    Play(Sounds().luckyBoxOpen);
}

void SoundManager::OnMonsterRaceStartTimerTicked(int time) {
    // The pitch climbs by 0.1 per tick: time 3 gives 0 / 10 + 1 = 1.0, time 2 gives 1.1 and time 1
    // gives 1.2. Tick 0 is silent here.
    if (time == 0)
        return;
    ::Tolvar::Sound::Play(Sounds().scenarioMonsterStartTimer, static_cast<float>(3 - time) / 10.0f + 1.0f);
}

void SoundManager::OnMonsterRaceStarted() {
    Play(Sounds().scenarioMonsterRaceStarted);
}

void SoundManager::OnChestBestRewardOpened() {
    bestRewardOpened = true;
}

void SoundManager::OnChestOpened(const ChestReward&) {
    // The flag is used up by a single chest. Clearing it afterwards keeps the next ordinary chest
    // from playing the top prize sound.
    Play(bestRewardOpened ? Sounds().openChestWithTopPrize : Sounds().openChest);
    bestRewardOpened = false;
}

void SoundManager::OnDeniedPurchase() {
    Play(Sounds().buttonShakeAnimation);
}

void SoundManager::OnHoldBoostStarted() {
    Play(Sounds().holdBoostStart);
    // The old loop is stopped first, so two starts without a finish between them leave one loop
    // playing.
    StopSlot(holdBoostTexture);
    holdBoostTexture = Play(Sounds().holdBoostTexture, true);
}

void SoundManager::OnHoldBoostFinished() {
    StopSlot(holdBoostTexture);
}

void SoundManager::ResetForTests() {
    // Handlers come off before the guard is renewed, so the next Initialize subscribes them once
    // and not on top of the old ones. The slots are only emptied; their nodes are not stopped
    // here.
    Link(false);
    tubeTexture = reviveRopeMoveTexture = holdBoostTexture = nullptr;
    bestRewardOpened = false;
    once = InitOnce{};
}

}  // namespace Tolvar::Application::Managers
