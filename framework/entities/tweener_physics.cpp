// Tweener's moves through the physics body.
#include <cmath>

#include "engine/physics/rigidbody.h"
#include "framework/entities/tweener.h"

namespace Tolvar::Entities {

using Engine::Quaternion;
using Engine::Tween;
using Engine::Tweens;
using Engine::Vector3;

namespace {

// std::round takes halves away from zero: 2.5 becomes 3, -2.5 becomes -3 and 2.4 becomes 2.
// Without snapping the value passes unchanged.
float Snap(float v, bool snapping) { return snapping ? std::round(v) : v; }

}  // namespace

// Snapping is applied only on the way to the body, so the tween itself keeps its fractional value.
// With snapping, a move from 0 to 3 advances in whole units, and a target of 2.6 ends at 3.
Tween Tweener::RBMove(Vector3 to, float duration, bool snapping) {
    auto* body = &Require<Engine::Rigidbody>("RBMove");
    return Add(Tweens::To([body] { return body->Position(); },
                          [body, snapping](Vector3 v) {
                              // Each axis is rounded on its own, so the axes may jump to their
                              // next whole value at different steps.
                              body->MovePosition(Vector3(Snap(v.x, snapping), Snap(v.y, snapping), Snap(v.z, snapping)));
                          },
                          to, duration));
}

Tween Tweener::RBMoveX(float to, float duration, bool snapping) {
    auto* body = &Require<Engine::Rigidbody>("RBMoveX");
    return Add(Tweens::To([body] { return body->Position().x; },
                          [body, snapping](float v) {
                              // The position is read anew at every step, so y and z follow
                              // wherever the body is now. Keeping the position from the start of
                              // the tween would pull the body back on those axes.
                              Vector3 p = body->Position();
                              // Only the tweened axis is rounded; the other two keep their
                              // fractions even with snapping on.
                              p.x = Snap(v, snapping);
                              body->MovePosition(p);
                          },
                          to, duration));
}

Tween Tweener::RBMoveY(float to, float duration, bool snapping) {
    auto* body = &Require<Engine::Rigidbody>("RBMoveY");
    return Add(Tweens::To([body] { return body->Position().y; },
                          [body, snapping](float v) {
                              // As in RBMoveX, x and z come from the body's present position and
                              // only y is replaced.
                              Vector3 p = body->Position();
                              p.y = Snap(v, snapping);
                              body->MovePosition(p);
                          },
                          to, duration));
}

Tween Tweener::RBMoveZ(float to, float duration, bool snapping) {
    auto* body = &Require<Engine::Rigidbody>("RBMoveZ");
    return Add(Tweens::To([body] { return body->Position().z; },
                          [body, snapping](float v) {
                              // As in RBMoveX, x and y come from the body's present position and
                              // only z is replaced.
                              Vector3 p = body->Position();
                              p.z = Snap(v, snapping);
                              body->MovePosition(p);
                          },
                          to, duration));
}

// The target is a Vector3 while the body is read and written as a Quaternion, so this uses
// ToRotation instead of To and passes the mode through to it. There is no snapping for rotations.
Tween Tweener::RBRotate(Vector3 to, float duration, Engine::RotateMode mode) {
    auto* body = &Require<Engine::Rigidbody>("RBRotate");
    return Add(Tweens::ToRotation([body] { return body->Rotation(); },
                                  [body](Quaternion q) { body->MoveRotation(q); }, to, duration, mode));
}

}  // namespace Tolvar::Entities
