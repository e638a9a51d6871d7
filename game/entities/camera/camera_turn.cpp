/*
 * Turns its node to the player's heading, apart from the rig's position following. After a reset
 * it snaps straight to the target direction; from then on each late update eases it towards the
 * angle the player reports between its target points.
 */
#include "game/entities/camera/camera_turn.h"

#include "engine/core/quaternion.h"
#include "engine/core/transform.h"
#include "game/entities/camera/camera_main.h"
#include "game/entities/characters/player.h"
#include "game/events/events.h"
#include "game/managers/player_manager.h"
#include "game/managers/scenarios_manager.h"

namespace Tolvar::Application::Entities {

using Engine::Quaternion;
using Engine::Vector3;

namespace {
Player* UserPlayer() {
    Player* p = Managers::PlayerManager::player;
    return p && p->isCreated ? p : nullptr;
}
}  // namespace

void CameraTurn::Subscribe() {
    Node::Subscribe();
    ::Tolvar::Events::PostReset += {this, &CameraTurn::OnPostReset};
}

void CameraTurn::Unsubscribe() {
    Node::Unsubscribe();
    ::Tolvar::Events::PostReset -= {this, &CameraTurn::OnPostReset};
}

void CameraTurn::OnPostReset() {
    Player* p = UserPlayer();
    const Vector3 d = p ? p->GetTargetDirection() : Vector3::Forward();
    // Only yaw is set, so the node stays level; without a player the direction is forward and the
    // yaw is 0.
    GetTransform().SetRotation(
        Quaternion::Euler(0, Vector3::SignedAngle(Vector3::Forward(), d, Vector3::Up()), 0));
}

void CameraTurn::LateUpdate() {
    Node::LateUpdate();
    if (!CameraMain::IsFollowingState() || !UserPlayer())
        return;
    TurnCamera();
}

void CameraTurn::TurnCamera() {
    Player* p = UserPlayer();
    // In these cases the last rotation is kept, not reset.
    if (!p || Managers::ScenariosManager::isScenarioRunning || !p->IsPointAvailableSincePlayerRun())
        return;
    // Applied once per frame without time scaling, so the turn slows as it nears the target.
    GetTransform().SetRotation(
        Quaternion::Lerp(GetTransform().Rotation(), p->GetAngleBetweenTargetPoints(), turnInterpolation));
}

}  // namespace Tolvar::Application::Entities
