/*
 * Plays a one-shot grow, fade and move on a ring, then puts it back and hides it. StartAnimation
 * builds one sequence whose tweens run side by side, and its finish callback is ResetAnimation.
 * That reset also prepares the next run, because the tweens start from the pose it leaves.
 */
#include "game/entities/mechanisms/scalable_child.h"

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/render/renderer.h"

namespace Tolvar::Application::Entities {

void ScalableChild::Awake() {
    Entity::Awake();
    meshRenderer = GetComponent<Engine::MeshRenderer>();
}

void ScalableChild::SetAlpha(float alpha) {
    if (!meshRenderer)
        return;
    // The alpha goes through a property block on this renderer, so the material itself is not
    // edited.
    mpBlock.SetColor(materialMainColorName, Engine::Color{1, 1, 1, alpha});
    meshRenderer->SetPropertyBlock(mpBlock);
}

void ScalableChild::StartAnimation() {
    StopTweens(true, false);
    Object().SetActive(true);
    Engine::Transform* t = &GetTransform();
    Value(childAnimationTime, 1, 0, [this](float v) { SetAlpha(v); }).SetEase(Engine::Ease::InSine);
    Engine::Sequence s = GetSequence();
    // Scaling starts from the current value, so growth from nothing relies on the zero scale set
    // by ResetAnimation.
    s.Join(Engine::Tweens::To([t] { return t->LocalScale(); },
                              [t](Engine::Vector3 v) { t->SetLocalScale(v); }, finishScale,
                              childAnimationTime));
    // The target's local position is read once, here, and used as the ring's own, so both need the
    // same parent.
    if (moveFinishPosition)
        s.Join(Engine::Tweens::To([t] { return t->LocalPosition(); },
                                  [t](Engine::Vector3 v) { t->SetLocalPosition(v); },
                                  moveFinishPosition->GetTransform().LocalPosition(), childAnimationTime));
    Finish([this] { ResetAnimation(); });
    Sequence();
}

void ScalableChild::ResetAnimation() {
    GetTransform().SetLocalPosition(restPosition);
    SetAlpha(1);
    GetTransform().SetLocalScale({0, 0, 0});
    Object().SetActive(false);
}

}  // namespace Tolvar::Application::Entities
