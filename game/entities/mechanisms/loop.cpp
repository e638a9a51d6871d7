/*
 * Keeps one table, shared by all loops, with a row per loop and car that counts the car's
 * colliders inside that loop's trigger. Entering adds to a row and leaving takes from it, while
 * IsCarInLoop only reads. The same two callbacks also switch the player's loop mark, and the
 * camera moves only when that mark changes.
 */
#include "game/entities/mechanisms/loop.h"

#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"
#include "framework/managers/scenes_manager.h"
#include "game/entities/camera/camera_main.h"
#include "game/entities/car/car.h"
#include "game/entities/cargo/cargo.h"
#include "game/entities/characters/player.h"
#include "game/managers/cargo_manager.h"
#include "game/managers/player_manager.h"
#include "game/managers/settings_manager.h"
#include "game/settings/application.h"

namespace Tolvar::Application::Entities {

bool Loop::IsCarInLoop(const Car* car) {
    // Rows of every loop are looked at, so a car leaving one loop while still touching another
    // counts as inside. A null car gives false.
    return car && std::any_of(inside.begin(), inside.end(),
                              [car](const Inside& i) { return i.car == car && i.colliders > 0; });
}

void Loop::Forget() {
    // Only this loop's rows go. The destructor calls this as well, so the static table keeps no
    // pointer to a dead loop.
    std::erase_if(inside, [this](const Inside& i) { return i.loop == this; });
}

// A pooled loop starts empty: contacts of its last life are gone with its block.
void Loop::OnCreate() {
    Entity::OnCreate();
    Forget();
}

void Loop::OnDestroy() {
    Entity::OnDestroy();
    Forget();
}

void Loop::TweenMainCamera(const Settings::CameraState& state, float time, Engine::Ease ease) {
    // When the current camera is of another type, or there is none, the move is skipped.
    if (auto* camera = dynamic_cast<CameraMain*>(::Tolvar::Managers::CameraManager::camera))
        camera->TweenCameraState(state, time, ease, false);
}

void Loop::OnTriggerEnter(Engine::Collider& other) {
    const Car* car = other.Object().GetComponentInParent<Car>(true);
    if (!car)
        return;
    auto at = std::find_if(inside.begin(), inside.end(),
                           [this, car](const Inside& i) { return i.loop == this && i.car == car; });
    if (at == inside.end())
        at = inside.insert(inside.end(), Inside{this, car, 0});
    // True only as the count goes from 0 to 1. A car with three colliders arrives once, and after
    // two of them leave the count is 1 and it is still inside.
    const bool arrived = at->colliders++ == 0;
    if (arrived && car == Managers::PlayerManager::GetPlayerCar())
        for (Cargo* cargo : Managers::CargoManager::previousCargosInCabine)
            if (cargo && cargo->inPlayerCar)
                cargo->HoldInBed(*car);
    Player* player = Managers::PlayerManager::GetPlayer();
    if (!player || player->IsInLoop())
        return;
    if (cameraMove)
        cameraMove(cameraMoveAwayState, cameraMoveAwayState.time,
                   static_cast<Engine::Ease>(cameraMoveAwayState.ease));
    player->SetIsInLoop(true);
}

void Loop::OnTriggerExit(Engine::Collider& other) {
    const Car* car = other.Object().GetComponentInParent<Car>(true);
    if (!car)
        return;
    for (Inside& i : inside)
        if (i.loop == this && i.car == car && i.colliders > 0)
            --i.colliders;
    // Empty rows are erased after the walk, since erasing within it would invalidate its
    // iterators.
    std::erase_if(inside, [](const Inside& i) { return i.colliders <= 0; });
    Player* player = Managers::PlayerManager::GetPlayer();
    if (!player || !player->IsInLoop())
        return;
    if (cameraMove)
        cameraMove(Managers::SettingsManager::settings().game, cameraToDefaultTime, cameraToDefaultEase);
    player->SetIsInLoop(false);
    player->SetSteeringTarget(playerSteeringTarget);
}

}  // namespace Tolvar::Application::Entities
