/*
 * Turns a plate out and back without end by blending between two rotations. OnCreate must store
 * both before AnimateRoad starts the loop, since each step of Turn hands a blend of them to Apply.
 */
#include "game/entities/mechanisms/arrow_road_part.h"

#include "engine/core/transform.h"
#include "engine/physics/rigidbody.h"
#include "game/entities/mechanisms/settle.h"

namespace Tolvar::Application::Entities {

void ArrowRoadPart::OnCreate() {
    StopTweens(true, false);
    // The block's stored values have put the plate back: its rotation now is where it turns from.
    Engine::Transform& turned = rigidbody ? rigidbody->GetTransform() : GetTransform();
    startRotation = turned.LocalRotation();
    // Multiplied on the right, so the turn is about the plate's own vertical axis.
    turnedRotation = startRotation * Engine::Quaternion::Euler(0, turnAngle, 0);
    if (rigidbody) {
        rigidbody->SetIsKinematic(true);
        Settle(*rigidbody);
    }
    AnimateRoad();
}

void ArrowRoadPart::Apply(const Engine::Quaternion& local) {
    Engine::Transform& turned = rigidbody ? rigidbody->GetTransform() : GetTransform();
    // The body takes a world rotation, so the parent's is put in front: a block at yaw 90 and a
    // local yaw of 45 give 135.
    const Engine::Transform* parent = turned.Parent();
    if (rigidbody)
        rigidbody->MoveRotation(parent ? parent->Rotation() * local : local);
    else
        turned.SetLocalRotation(local);
}

Engine::Tween ArrowRoadPart::Turn(bool out) {
    return Add(Engine::Tweens::Value(0, 1, turnTime, [this, out](float k) {
        Apply(out ? Engine::Quaternion::Slerp(startRotation, turnedRotation, k)
                  : Engine::Quaternion::Slerp(turnedRotation, startRotation, k));
    }));
}

// One round lasts 2 + 3 + 2 + 3 = 10 s and ends at the starting rotation, so looping shows no
// jump.
void ArrowRoadPart::AnimateRoad() {
    Delay(waitTime);
    Turn(true);
    Delay(waitTime);
    Turn(false);
    Loops();
    Sequence();
}

}  // namespace Tolvar::Application::Entities
