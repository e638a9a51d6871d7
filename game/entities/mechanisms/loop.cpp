#include "game/entities/mechanisms/loop.h"

#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"
#include "framework/managers/scenes_manager.h"
#include "game/entities/camera/camera_main.h"
#include "game/entities/car/car.h"
#include "game/entities/characters/player.h"
#include "game/managers/player_manager.h"
#include "game/managers/settings_manager.h"
#include "game/settings/application.h"

namespace Tolvar::Application::Entities {

bool Loop::IsCarCollider(const Engine::Collider& other) {
    return other.Object().GetComponentInParent<Car>(true) != nullptr;
}

void Loop::TweenMainCamera(const Settings::CameraState& state, float time, Engine::Ease ease) {
    if (auto* camera = dynamic_cast<CameraMain*>(::Tolvar::Managers::CameraManager::camera))
        camera->TweenCameraState(state, time, ease, false);
}

void Loop::OnTriggerEnter(Engine::Collider& other) {
    Player* player = Managers::PlayerManager::GetPlayer();
    if (!player || player->IsInLoop() || !IsCarCollider(other))
        return;
    if (cameraMove)
        cameraMove(cameraMoveAwayState, cameraMoveAwayState.time,
                   static_cast<Engine::Ease>(cameraMoveAwayState.ease));
    player->SetIsInLoop(true);
}

void Loop::OnTriggerExit(Engine::Collider& other) {
    Player* player = Managers::PlayerManager::GetPlayer();
    if (!player || !player->IsInLoop() || !IsCarCollider(other))
        return;
    if (cameraMove)
        cameraMove(Managers::SettingsManager::settings().game, cameraToDefaultTime, cameraToDefaultEase);
    player->SetIsInLoop(false);
    player->SetSteeringTarget(playerSteeringTarget);
}

}  // namespace Tolvar::Application::Entities
