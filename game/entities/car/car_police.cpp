/*
 * Extends the car's lifecycle and collision hooks: creation and destruction run the Car versions
 * before the police additions, while a character collision is split here between the cabriolet
 * case and CrashFromCharacter.
 */
#include "game/entities/car/car_police.h"

#include "engine/physics/physics_types.h"
#include "game/entities/car/car_cabriolet.h"
#include "game/entities/characters/character.h"
#include "game/entities/props/poolable_ragdoll.h"

namespace Tolvar::Application::Entities {

void CarPolice::OnCreate() {
    Car::OnCreate();
    if (auto* ragdoll = Object().GetComponentInChildren<PoolableRagdoll>(true))
        ragdoll->RestoreHierarchy();
    OnSirenStartedAudio();
}

void CarPolice::OnDestroy() {
    Car::OnDestroy();
    OnSirenStoppedAudio();
}

void CarPolice::OnCollisionWithCharacter(const Engine::Collision& collision) {
    // The parent search makes a hit on one of the cabriolet's child objects count too.
    if (collision.gameObject && collision.gameObject->GetComponentInParent<CarCabriolet>(true)) {
        if (character)
            character->ChangeState<Character::Idle>();
        // Reached with or without a character, so a cabriolet hit skips CrashFromCharacter either
        // way.
        return;
    }
    CrashFromCharacter(collision);
}

}  // namespace Tolvar::Application::Entities
