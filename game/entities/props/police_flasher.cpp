/*
 * Finds the two lamp nodes, runs an endless scale tween on each and turns their holders to the
 * main camera. Both tweens carry this object as their target, which is how OnDestroy finds and
 * kills them; left running, they would go on scaling the transforms they captured.
 */
#include "game/entities/props/police_flasher.h"

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/tween/tweens.h"

namespace Tolvar::Application::Entities {

namespace {
::Tolvar::Entities::Node* FirstNodeBelow(Engine::Transform* holder) {
    if (!holder)
        return nullptr;
    // The search starts at the children, so a node on the holder itself is not taken; the first
    // match in child order wins.
    for (Engine::Transform* child : holder->Children())
        if (auto* node = child->Object().GetComponentInChildren<::Tolvar::Entities::Node>(true))
            return node;
    return nullptr;
}
}  // namespace

void PoliceFlasher::OnCreate() {
    Node::OnCreate();
    redFlasher = FirstNodeBelow(redFlasherHolder);
    blueFlasher = FirstNodeBelow(blueFlasherHolder);
    StartFlasherAnimation(redFlasher, 0);
    // With the default 0.2, red shrinks from 0 to 0.2 s and grows until 0.4 s, while blue starts
    // to shrink at 0.2 s, so one grows as the other shrinks.
    StartFlasherAnimation(blueFlasher, animationTime);
}

void PoliceFlasher::OnDestroy() {
    Node::OnDestroy();
    Engine::Tweens::KillByTarget(this);
}

void PoliceFlasher::StartFlasherAnimation(::Tolvar::Entities::Node* flasher, float startDelay) {
    if (!flasher)
        return;
    Engine::Transform* t = &flasher->GetTransform();
    // A pulse killed midway leaves the lamp partly shrunk, so it is put back to full size first.
    t->SetLocalScale({1, 1, 1});
    Engine::Sequence pulse = Engine::Tweens::CreateSequence();
    const auto get = [t] { return t->LocalScale(); };
    const auto set = [t](Engine::Vector3 s) { t->SetLocalScale(s); };
    pulse.Append(Engine::Tweens::To(get, set, Engine::Vector3(0.5f, 0.5f, 0.5f), animationTime));
    pulse.Append(Engine::Tweens::To(get, set, Engine::Vector3(1, 1, 1), animationTime));
    pulse.SetLoops(-1);
    pulse.SetDelay(startDelay);
    pulse.SetUpdate(true);
    pulse.SetTarget(this);
}

void PoliceFlasher::Update() {
    const Engine::Camera* camera = Engine::Camera::Main();
    if (!camera)
        return;
    const Engine::Vector3 eye = camera->GetTransform().Position();
    for (Engine::Transform* holder : {redFlasherHolder, blueFlasherHolder})
        if (holder)
            holder->LookAt(eye);
}

}  // namespace Tolvar::Application::Entities
