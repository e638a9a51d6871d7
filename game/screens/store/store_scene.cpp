/*
 * Keeps one model of every skin in a showroom and lets a camera draw the chosen one into the
 * store's texture. OnCreate builds all the cars up front, and SetActiveCar then switches their
 * blocks on and off, so choosing a car loads nothing. Events drive the rest: state changes wake
 * the room or put it to sleep, a selection swaps the car, and an upgrade dresses it again and
 * plays an effect. The static instance is how the store screen reaches the camera.
 */
#include "game/screens/store/store_scene.h"

#include "engine/core/layers.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "framework/serialization/poolable_block.h"
#include "game/entities/car/car.h"
#include "game/entities/particles/car_tube_particles_controller.h"
#include "game/entities/skins/car_skin_controller.h"
#include "game/entities/skins/car_skin_particle_controller.h"
#include "game/entities/skins/skin_upgrades.h"
#include "game/events/events.h"
#include "game/managers/data_manager.h"
#include "game/managers/skin_manager.h"
#include "game/managers/states_manager.h"

namespace Tolvar::Application::Entities {

namespace {

// A burst of sparks for an upgraded part, coloured by its group.
void Dress(const std::vector<Engine::ParticleSystem*>& systems, Engine::Color color) {
    // The system is stopped before its settings change, and neither loops nor plays on waking, so
    // sparks appear only when an effect is played. With a rate of 0 only the bursts emit: 30 at
    // once and 16 after 0.15 s, 46 in all and under the cap of 60. The last spark is gone by 0.15
    // + 0.9 = 1.05 s.
    for (Engine::ParticleSystem* s : systems) {
        if (!s)
            continue;
        s->Stop(true);
        s->looping = false;
        s->playOnAwake = false;
        s->duration = 0.6f;
        s->rateOverTime = 0;
        s->bursts = {{0.0f, 30}, {0.15f, 16}};
        s->startLifetime = 0.5f;
        s->startLifetimeMax = 0.9f;
        s->startSpeed = 1.5f;
        s->startSpeedMax = 3.5f;
        s->startSize = 0.3f;
        s->startSizeMax = 0.55f;
        s->startColor = color;
        s->endColor = {1, 1, 1, 0};
        s->endSizeMultiplier = 0.2f;
        s->gravityModifier = -0.15f;
        s->shape = Engine::ParticleShape::Sphere;
        s->radius = 0.35f;
        s->maxParticles = 60;
        s->simulationSpace = Engine::ParticleSimulationSpace::World;
    }
}

// Searches direct children only and returns the first match, or null when there is none.
Engine::Transform* Child(Engine::Transform& parent, std::string_view name) {
    for (Engine::Transform* c : parent.Children())
        if (c->Object().Name() == name)
            return c;
    return nullptr;
}

}  // namespace

// The first room to wake becomes the instance; a later one does not replace it.
void StoreScene::Awake() {
    Entity::Awake();
    if (!instance)
        instance = this;
}

void StoreScene::OnCreate() {
    Entity::OnCreate();
    const int layer = Engine::Layers::NameToLayer(layerName);
    if (!carsParent)
        if (Engine::Transform* t = Child(GetTransform(), "cars"))
            carsParent = t->Object().GetComponent<Node>();
    if (!camera)
        camera = Object().GetComponentInChildren<Engine::Camera>(true);
    // The camera draws this layer alone and the room's objects are all moved onto it, which keeps
    // the rest of the game out of the preview. NameToLayer gives an index while the culling mask
    // is a set of bits: layer 8 would be mask 256.
    if (camera)
        camera->cullingMask = Engine::Layers::GetMask(std::string_view(layerName));
    CarSkinController::SetLayerRecursively(Object(), layer);
    Engine::Transform& parent = carsParent ? carsParent->GetTransform() : GetTransform();
    cars.clear();
    const int count = Managers::SkinManager::GetSkinsCount();
    for (int i = 0; i < count; ++i) {
        PoolableBlock* block = PoolableBlock::Create(parent.Position(), parent.EulerAngles(),
                                                     *Managers::DataManager::GetStoreCarData(i));
        block->GetTransform().SetParent(&parent, true);
        Car* car = block->Object().GetComponentInChildren<Car>(true);
        // The pass over the room above ran before this block existed, so the block needs its own.
        CarSkinController::SetLayerRecursively(block->Object(), layer);
        if (car) {
            // A kinematic body is not moved by gravity or collisions, so the car stays where it is
            // put.
            if (Engine::Rigidbody* body = car->GetBody())
                body->SetIsKinematic(true);
            car->StartEngineInstant();
            // Its own updates would drive it and take the showroom's depth for a fall.
            car->SetEnabled(false);
            if (auto* effects = car->GetComponent<CarSkinParticleController>()) {
                Dress(effects->wheelsParticles, {0.55f, 0.85f, 1.0f, 1});
                Dress(effects->bumperParticles, {1.0f, 0.82f, 0.3f, 1});
                Dress(effects->glassParticles, {0.75f, 1.0f, 0.95f, 1});
                Dress(effects->tubeParticles, {1.0f, 0.55f, 0.25f, 1});
            }
        }
        block->RemoveAudioNodes();  // the showroom is silent
        block->Object().SetActive(false);
        // Pushed even when null, so that cars[i] always belongs to skin i. Code that walks the
        // list has to skip the empty places.
        cars.push_back(car);
    }
    activeCar = nullptr;
    // When the store's first showing creates the room, the state is already Store, so the car is
    // chosen here without waiting for an event.
    if (Managers::StatesManager::currentState != Managers::StatesManager::State::Store)
        Deactivate();
    else
        SetActiveCar(Managers::SkinManager::currentCarDataIndex);
}

void StoreScene::Subscribe() {
    Events::StateChanged.Subscribe(this, &StoreScene::OnStateChanged);
    Events::StoreState.Subscribe(this, &StoreScene::OnStoreState);
    Events::StoreCarSelected.Subscribe(this, &StoreScene::OnStoreCarSelected);
    Events::StoreCarUpgraded.Subscribe(this, &StoreScene::OnStoreCarUpgraded);
}

void StoreScene::Unsubscribe() {
    Events::StateChanged.Unsubscribe(this, &StoreScene::OnStateChanged);
    Events::StoreState.Unsubscribe(this, &StoreScene::OnStoreState);
    Events::StoreCarSelected.Unsubscribe(this, &StoreScene::OnStoreCarSelected);
    Events::StoreCarUpgraded.Unsubscribe(this, &StoreScene::OnStoreCarUpgraded);
}

// Only Menu and Store matter; in any other state the room stays as it was.
void StoreScene::OnStateChanged() {
    using State = Managers::StatesManager::State;
    const State s = Managers::StatesManager::currentState;
    if (s == State::Menu)
        Deactivate();
    else if (s == State::Store)
        Activate();
}

void StoreScene::OnStoreState() {
    SetActiveCar(Managers::SkinManager::currentCarDataIndex);
}

void StoreScene::OnStoreCarSelected(int carIndex) {
    SetActiveCar(carIndex);
}

// The reset comes first because it puts the current upgrades on the car, so the burst plays on the
// new part. The car index is ignored: the effect goes to the car on show.
void StoreScene::OnStoreCarUpgraded(int, UpgradeType type) {
    ResetActiveCar();
    auto* effects = activeCar ? activeCar->GetComponent<CarSkinParticleController>() : nullptr;
    if (!effects)
        return;
    switch (type) {
        case UpgradeType::Wheels:
            effects->PlayWheelEffect();
            break;
        case UpgradeType::Bumpers:
            effects->PlayBumpersEffect();
            break;
        case UpgradeType::Glasses:
            effects->PlayGlassEffect();
            break;
        case UpgradeType::Tube:
            effects->PlayTubeEffect();
            AnimateTubeBoost();
            break;
    }
}

// Exactly one index can match, so at most one block stays on. With an index outside the list, such
// as -1, every block goes off, activeCar stays null and the reset below does nothing.
void StoreScene::SetActiveCar(int32_t carIndex) {
    StopTweens(false, false);
    activeCar = nullptr;
    for (size_t i = 0; i < cars.size(); ++i) {
        if (!cars[i])
            continue;
        // OnCreate switched off the whole block, so the object above the car is switched here, or
        // the car itself if it has no parent.
        Engine::Transform* holder = cars[i]->GetTransform().Parent();
        Engine::SceneObject& block = holder ? holder->Object() : cars[i]->Object();
        const bool active = static_cast<int32_t>(i) == carIndex;
        block.SetActive(active);
        if (active)
            activeCar = cars[i];
    }
    ResetActiveCar();
}

// The null test matters: with no active car, an empty place in the list would otherwise compare
// equal to it. Returns -1 when no car is on show.
int32_t StoreScene::ActiveCarIndex() const {
    for (size_t i = 0; i < cars.size(); ++i)
        if (cars[i] && cars[i] == activeCar)
            return static_cast<int32_t>(i);
    return -1;
}

// Clears pose, joints and speed before placing the car, so nothing carries over from its last
// showing. The upgrades come from the current skin, not from an index, so SkinManager must already
// point at this car when it is called. The tube's particles are set up after the skin is applied,
// and smoke is turned on last.
void StoreScene::ResetActiveCar() {
    if (!activeCar)
        return;
    activeCar->ResetBody();
    activeCar->ResetJoints();
    activeCar->ResetVelocity();
    activeCar->DisableAcceleration();
    activeCar->EnableBrakes(false);
    activeCar->GetTransform().SetLocalPositionAndRotation(carPosition, Engine::Quaternion::Identity());
    activeCar->SetSteeringForce(0);
    if (activeCar->skinController) {
        if (const SkinUpgrades* upgrades = Managers::SkinManager::GetCurrentSkinUpgrades())
            activeCar->skinController->SetSkin(*upgrades);
        activeCar->skinController->InitializeTubeParticles();
        if (CarTubeParticlesController* tube = activeCar->skinController->GetTubeParticlesController())
            tube->SetSmokeEmission(true);
    }
}

// Swaps smoke for boost for tubeBoostTime and then back. ResetActiveCar has turned the smoke on
// just before.
void StoreScene::AnimateTubeBoost() {
    if (!activeCar || !activeCar->skinController)
        return;
    CarTubeParticlesController* tube = activeCar->skinController->GetTubeParticlesController();
    if (!tube)
        return;
    tube->SetSmokeEmission(false);
    tube->SetBoostEmission(true);
    Delay(tubeBoostTime, [tube] {
        tube->SetSmokeEmission(true);
        tube->SetBoostEmission(false);
    });
    Sequence();
}

// Sets the target only; drawing happens when the camera renders. Without a room or a camera the
// call does nothing.
void StoreScene::RenderSceneTo(Engine::RenderTexture* texture) {
    if (instance && instance->camera)
        instance->camera->targetTexture = texture;
}

}  // namespace Tolvar::Application::Entities
