/*
 * Opens a roller door with tweens and raises an event at the start and at the end. OnCreate calls
 * InitializeRolet, by which each kind of door registers itself; AnimateOpen later raises the start
 * event and hands over to OpenRollet. The glow is separate: it changes only through the two
 * Activate methods.
 */
#include "game/entities/factory/factory_rollet.h"

#include "engine/core/quaternion.h"
#include "engine/core/transform.h"
#include "game/events/events.h"
#include "game/managers/factory_manager.h"

namespace Tolvar::Application::Entities {

void FactoryRollet::OnCreate() {
    Entity::OnCreate();
    InitializeRolet();
}

void FactoryRollet::AnimateOpen() {
    Events::GarageOpenStarted.Call();
    OpenRollet();
}

void FactoryRollet::OpenRollet() {
    for (ParticleRolletSmoke* smoke : smokeParticles)
        if (smoke)
            smoke->PlayParticle();
    // With no panel to move, the end is raised at once, so those waiting for it still go on.
    if (!rollet) {
        Events::GarageOpenFinished.Call();
        return;
    }
    rollet->Delay(openDelay);
    rollet->MoveLocalBy(openDuration, 0, rolletOffsetY, 0).SetEase(Engine::Ease::OutSine);
    rollet->Finish([] { Events::GarageOpenFinished.Call(); });
    rollet->Sequence();
    // A second sequence with the same delay and duration, so the panel shrinks while it rises. The
    // height is set to 0.5, not multiplied by it: a scale of (2, 1, 1) ends as (2, 0.5, 1).
    const Engine::Vector3 scale = rollet->GetTransform().LocalScale();
    rollet->Delay(openDelay);
    rollet->Scale(openDuration, scale.x, rolledHeight, scale.z);
    rollet->Sequence();
}

Engine::Vector3 FactoryRollet::GetCarPosition() const {
    const Engine::Transform& t = GetTransform();
    // Only the yaw turns the offset, so a tilted door does not lift or sink the car. At a yaw of
    // 180 the offset (-3.5, -2, 0) becomes (3.5, -2, 0).
    const Engine::Quaternion yaw = Engine::Quaternion::AngleAxis(t.EulerAngles().y, {0, 1, 0});
    return t.Position() + yaw * carOffset;
}

Engine::Vector3 FactoryRollet::GetCarRotation() const {
    return GetTransform().EulerAngles() + Engine::Vector3{0, 90, 0};
}

void FactoryRollet::ActivateOpenParticles() {
    for (ParticleRollet* p : rolletParticles)
        if (p)
            p->ActivateRolletOpenParticle();
}

void FactoryRollet::ActivateCloseParticles() {
    for (ParticleRollet* p : rolletParticles)
        if (p)
            p->ActivateRolletClosedParticle();
}

void FactoryRolletNewCar::InitializeRolet() {
    Managers::FactoryManager::InitializeNewCarRollet(this);
}

void FactoryRolletChestRoom::InitializeRolet() {
    Managers::FactoryManager::InitializeChestRoomRollet(this);
}

}  // namespace Tolvar::Application::Entities
