/*
 * Turns a car's entry into a camera reframing. It finds the car behind the collider, checks that
 * the player drives it, then hands the chosen framing to the main rig and records there whether a
 * trigger is in charge, which the rig's hold-boost handlers consult.
 */
#include "game/entities/camera/camera_trigger.h"

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "framework/managers/scenes_manager.h"
#include "game/entities/camera/camera_main.h"
#include "game/entities/car/car.h"
#include "game/entities/characters/player.h"
#include "game/managers/hold_boost_manager.h"
#include "game/managers/settings_manager.h"
#include "game/settings/application.h"

namespace Tolvar::Application::Entities {

void CameraTrigger::OnTriggerEnter(Engine::Collider& other) {
    const Car* car = nullptr;
    // The collider may sit on a child of the car, so the search climbs the parents up to the first
    // car.
    for (const Engine::Transform* t = &other.Object().GetTransform(); t && !car; t = t->Parent())
        car = t->Object().GetComponent<Car>();
    if (!car || !dynamic_cast<Player*>(car->GetCharacter()))
        return;
    // Comes before the rig lookup, so the entry uses up the trigger even when there is no main
    // rig.
    SetEnabled(false);
    auto* rig = dynamic_cast<CameraMain*>(::Tolvar::Managers::CameraManager::camera);
    if (!rig)
        return;
    const Settings::Application& s = Managers::SettingsManager::settings();
    Settings::CameraState framing;
    if (restoreToDefault) {
        rig->SetIsInCameraTrigger(false);
        framing = Managers::HoldBoostManager::IsStarted() ? s.holdBoost : s.game;
    } else {
        rig->SetIsInCameraTrigger(true);
        framing.offset = offset;
        framing.rotation = rotation;
        framing.fov = fov;
    }
    rig->TweenCameraState(framing, time, easing, true);
}

}  // namespace Tolvar::Application::Entities
