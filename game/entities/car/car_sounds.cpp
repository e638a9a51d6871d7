// The car's sounds: one-shots at the engine's start and stop, touch-downs, boosts; looped engine,
// brake, boost, launch, sand, horn and siren sounds in their slots while they play, their pitch
// following the forward speed every frame. With sound switched off nothing plays and every slot
// stays empty.
#include <algorithm>

#include "engine/audio/audio_source.h"
#include "engine/core/mathf.h"
#include "engine/core/random.h"
#include "engine/core/transform.h"
#include "engine/tween/ease.h"
#include "framework/audio/audio_node.h"
#include "framework/audio/sound.h"
#include "game/entities/car/car.h"
#include "game/settings/car_audio.h"

namespace Tolvar::Application::Entities {

namespace {

// A slot's node is this car's only while it is live and still rides on the car: a node the pool
// handed to another owner since is left alone.
bool IsPlaying(const Car& car, const Car::AudioNode* node) {
    return node && node->isCreated && node->GetTransform().Parent() == &car.GetTransform();
}

// Stops the slot's sound and empties the slot.
void StopSlot(Car& car, Car::AudioNode*& slot) {
    car.Stop(slot);
    slot = nullptr;
}

}  // namespace

Car::AudioNode* Car::Play(const AudioReference& reference, bool loop) {
    // A reference without a clip plays nothing; the sound service is not asked.
    if (reference.clipPath.empty() && !reference.clip)
        return nullptr;
    AudioNode* node = ::Tolvar::Sound::Play(reference, loop);
    if (node) {
        node->GetTransform().SetParent(&GetTransform(), false);
        node->GetTransform().SetLocalPosition({});
    }
    return node;
}

void Car::Stop(AudioNode* node) {
    if (IsPlaying(*this, node))
        node->Stop();
}

void Car::OnSoundDisabled() {
    for (AudioNode** slot : {&engineTexture, &brakesTexture, &launchTexture, &boostTexture, &sandTexture,
                             &beepTexture, &sirenTexture})
        StopSlot(*this, *slot);
}

void Car::OnEngineStartSound() {
    // A new start: whatever the slots held belongs to an earlier life of this car.
    engineTexture = brakesTexture = launchTexture = boostTexture = sandTexture = nullptr;
    if (sound)
        Play(sound->engineStart, false);
}

void Car::OnEngineStartedSound() {
    if (!sound)
        return;
    engineTexture = Play(sound->engineTexture, true);
    if (!engineTexture)
        return;
    engineTexture->SetVolume(0);
    engineTexture->Volume(sound->engineStartFade, sound->engineTexture.volume).SetEase(Engine::Ease::InSine);
    engineTexture->Name(engineTextureStartSequenceName);
    engineTexture->Sequence();
}

void Car::OnEngineStopSound() {
    if (!sound)
        return;
    Play(sound->engineStop, false);
    if (!IsPlaying(*this, engineTexture))
        return;
    AudioNode* loop = engineTexture;
    loop->Volume(sound->engineStopFade, 0).SetEase(Engine::Ease::InSine);
    loop->Finish([this, loop] {
        if (engineTexture == loop)
            StopSlot(*this, engineTexture);
        else
            Stop(loop);
    });
    loop->Sequence();
}

void Car::OnBrakesEnabledSound() {
    if (sound)
        brakesTexture = Play(sound->brakeSound, true);
}

void Car::OnBrakesDisabledSound() {
    StopSlot(*this, brakesTexture);
}

void Car::OnEnterBoostAudio() {
    if (!sound)
        return;
    boostTexture = Play(sound->boostTexture, true);
    Play(sound->boostStart, false);
}

void Car::OnExitBoostAudio() {
    StopSlot(*this, boostTexture);
    if (sound)
        Play(sound->boostStop, false);
}

void Car::OnEnterLaunchAudio() {
    if (!sound)
        return;
    launchTexture = Play(sound->boostTexture, true);
    Play(sound->boostStart, false);
}

void Car::OnExitLaunchAudio() {
    StopSlot(*this, launchTexture);
    if (sound)
        Play(sound->boostStop, false);
}

void Car::OnEnterSandAudio() {
    if (sound)
        sandTexture = Play(sound->sendTexture, true);
}

void Car::OnExitSandAudio() {
    StopSlot(*this, sandTexture);
}

void Car::OnBeepStartedAudio() {
    if (sound)
        beepTexture = Play(sound->beepTexture, true);
}

void Car::OnBeepStoppedAudio() {
    StopSlot(*this, beepTexture);
}

void Car::OnSirenStartedAudio() {
    if (sound)
        sirenTexture = Play(sound->sirenTexture, true);
}

void Car::OnSirenStoppedAudio() {
    StopSlot(*this, sirenTexture);
}

void Car::OnWheelGrounded() {
    if (!sound)
        return;
    const auto& choices = isSand ? sound->wheelGroundSand : sound->wheelGround;
    if (choices.empty())
        return;
    Play(choices[static_cast<size_t>(Engine::EffectsRandom::Range(0, static_cast<int>(choices.size())))], false);
}

void Car::UpdateAudio() {
    if (!sound)
        return;
    const float v = GetCurrentSpeed();
    if (IsPlaying(*this, engineTexture)) {
        const float start = sound->enginePitchStart;
        const float k = isSand ? sound->engineSandPitchFactor : sound->enginePitchFactor;
        Engine::AudioSource& source = engineTexture->Source();
        engineTexture->SetPitch(Engine::Mathf::Lerp(source.Pitch(), std::max(start, start + v * k), 0.1f));
    }
    if (IsPlaying(*this, brakesTexture)) {
        if (isBrakesEnabled) {
            const float m = sound->brakeSoundPitchMin;
            brakesTexture->SetPitch(std::max(m, m + v * sound->brakeSoundSpeedFactor));
            brakesTexture->SetVolume(IsAnyBrakeableWheelGrounded() ? v / 100.0f : 0.0f);
        } else {
            brakesTexture->SetVolume(0);
        }
    }
    if (IsPlaying(*this, launchTexture))
        launchTexture->SetPitch(std::max(0.5f, v * sound->boostTexturePitchFactor));
    if (IsPlaying(*this, boostTexture))
        boostTexture->SetPitch(std::max(0.0f, v * sound->boostTexturePitchFactor));
    if (IsPlaying(*this, sandTexture))
        sandTexture->SetPitch(std::max(0.0f, v * sound->sandTexturePitchFactor));
}

}  // namespace Tolvar::Application::Entities
