/*
 * Stands the next car at the pose the factory manager gives and drives it out by timers once the
 * garage has opened. GarageOpenFinished starts a wait of runDelay and then the Run state, whose
 * OnEnter starts two timers side by side, one for the steering and one for the end. Counted from
 * the door's event, Run begins at 1.0 s, steering at 1.8 s, and the finishing event comes at 2.3
 * s.
 */
#include "game/entities/factory/character_garage.h"

#include "engine/core/quaternion.h"
#include "engine/core/transform.h"
#include "engine/tween/tweens.h"
#include "game/entities/car/car.h"
#include "game/entities/skins/car_skin_controller.h"
#include "game/events/events.h"
#include "game/managers/data_manager.h"
#include "game/managers/factory_manager.h"

namespace Tolvar::Application::Entities {

void CharacterGarage::DeclareStates(StateRegistration<CharacterState>& states) {
    states.Add<Idle, Run>();  // waits idle, as the base's drivers do
}

const SerializedBlockData* CharacterGarage::GetCarData() {
    return Managers::DataManager::GetNextCarData();
}

void CharacterGarage::OnCreate() {
    // The base goes first, as everything below needs the car; without one there is nothing to
    // place.
    Character::OnCreate();
    if (!car)
        return;
    const Engine::Vector3 euler = Managers::FactoryManager::GetSpawnCarRotation();
    car->GetTransform().SetPositionAndRotation(Managers::FactoryManager::GetSpawnCarPosition(),
                                               Engine::Quaternion::Euler(euler.x, euler.y, euler.z));
    // Any speed left on the body would carry the car off the pose just set.
    car->SetVelocity({});
    car->SetAngularVelocity({});
    // Run::OnEnter reverses these two calls when the car sets off.
    car->DisableAcceleration();
    car->EnableBrakes(false);
    if (car->skinController) {
        car->skinController->SetDefaultSkin();
        car->skinController->InitializeTubeParticles();
    }
}

void CharacterGarage::Subscribe() {
    Character::Subscribe();
    Events::GarageOpenFinished.Subscribe(this, &CharacterGarage::OnGarageOpenFinished);
}

void CharacterGarage::Unsubscribe() {
    Character::Unsubscribe();
    Events::GarageOpenFinished.Unsubscribe(this, &CharacterGarage::OnGarageOpenFinished);
}

void CharacterGarage::OnGarageOpenFinished() {
    Delay(runDelay, [this] { ChangeState<Run>(); });
    runSequence = Sequence();
}

void CharacterGarage::Run::OnEnter(State* previous) {
    CharacterState::OnEnter(previous);
    CharacterGarage& self = *host;
    Car* car = self.car;
    if (!car)
        return;
    car->DisableBrakes();
    car->EnableAcceleration();
    // The tween starts from the steering the car has at that moment. It ends at 0.8 + 0.5 = 1.3 s,
    // just when the run does.
    self.Delay(steeringDelay, [car, &self] {
        self.steeringTween =
            Engine::Tweens::To([car] { return car->GetCurrentSteering(); },
                               [car](float v) { car->SetSteering(v); }, steeringAngle, steeringDuration);
    });
    self.Sequence();
    self.Delay(runDuration, [&self] {
        // Idle is asked for before the event goes out to its listeners.
        self.ChangeState<Idle>();
        Events::NextCarAnimationShowFinished.Call();
    });
    self.Sequence();
}

void CharacterGarage::Run::OnExit(State* next) {
    CharacterState::OnExit(next);
    // The steering's last step and the end of the run fall together, so a tween still alive is
    // killed here. The handle is empty if the state is left before steering began.
    if (host->steeringTween)
        host->steeringTween.Kill(false);
}

}  // namespace Tolvar::Application::Entities
