#pragma once
// Turns a node about its own axes by `degrees` over `time`, as one rotation from where it stands:
// stepping Euler angles instead flips past 90 degrees about x, and a gear or a paddle wheel turns
// further than that. The tween joins the node's chain (its StopTweens stops it).
#include "engine/core/quaternion.h"
#include "engine/core/transform.h"
#include "engine/tween/tweens.h"
#include "framework/entities/node.h"

namespace Tolvar::Application::Entities {

inline Engine::Tween TurnBy(::Tolvar::Entities::Node& node, Engine::Vector3 degrees, float time,
                            Engine::Ease ease = Engine::Ease::Linear) {
    Engine::Transform* t = &node.GetTransform();
    const Engine::Quaternion start = t->LocalRotation();
    Engine::Tween turn = Engine::Tweens::Value(0, 1, time, [t, start, degrees](float k) {
                             t->SetLocalRotation(start * Engine::Quaternion::Euler(degrees * k));
                         }).SetEase(ease);
    turn.SetTarget(&node);
    node.GetSequence().Append(turn);
    node.Sequence();
    return turn;
}

}  // namespace Tolvar::Application::Entities
