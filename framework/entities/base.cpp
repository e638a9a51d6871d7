/*
 * Gives entities one way to read, set and blend position, rotation and scale, whether they sit in
 * the world or in the user interface. Single-axis setters read the whole vector, replace one
 * component and write it back through the full setter. The Lerp helpers take one step from the
 * current value and keep no state, so an animation comes from calling them repeatedly.
 */
#include "framework/entities/base.h"

#include "engine/core/mathf.h"
#include "engine/core/transform.h"
#include "engine/ui/rect_transform.h"

namespace Tolvar::Entities {

using Engine::Mathf::Lerp;
using Engine::Mathf::LerpAngle;
using Engine::Vector3;

bool Base::IsInterfaceElement() const { return GetComponent<Engine::RectTransform>() != nullptr; }

Vector3 Base::GetPosition() const {
    if (auto* rect = GetComponent<Engine::RectTransform>()) {
        // Anchored positions are flat, so z is reported as 0 whatever depth the transform has.
        const Engine::Vector2 a = rect->AnchoredPosition();
        return Vector3(a.x, a.y, 0.0f);
    }
    return GetTransform().Position();
}

void Base::SetPosition(Vector3 p) {
    if (auto* rect = GetComponent<Engine::RectTransform>()) {
        // The z of p is dropped here, so for an interface element SetPositionZ only writes the
        // same x and y back.
        rect->SetAnchoredPosition(Engine::Vector2(p.x, p.y));
        return;
    }
    GetTransform().SetPosition(p);
}
void Base::SetPositionX(float x) {
    Vector3 p = GetPosition();
    p.x = x;
    SetPosition(p);
}
void Base::SetPositionY(float y) {
    Vector3 p = GetPosition();
    p.y = y;
    SetPosition(p);
}
void Base::SetPositionZ(float z) {
    Vector3 p = GetPosition();
    p.z = z;
    SetPosition(p);
}
// The start is the current position, not a remembered one: from 0 towards 10 with k 0.5, the first
// call gives 5 and the second 7.5.
void Base::LerpPosition(Vector3 target, float k) { SetPosition(Vector3::Lerp(GetPosition(), target, k)); }
void Base::LerpPositionX(float target, float k) { SetPositionX(Lerp(GetPositionX(), target, k)); }
void Base::LerpPositionY(float target, float k) { SetPositionY(Lerp(GetPositionY(), target, k)); }
void Base::LerpPositionZ(float target, float k) { SetPositionZ(Lerp(GetPositionZ(), target, k)); }

// The local family goes straight to the transform, even for an interface element, so its values
// can differ from GetPosition's anchored ones.
Vector3 Base::GetLocalPosition() const { return GetTransform().LocalPosition(); }
void Base::SetLocalPosition(Vector3 p) { GetTransform().SetLocalPosition(p); }
void Base::SetLocalPositionX(float x) {
    Vector3 p = GetLocalPosition();
    p.x = x;
    SetLocalPosition(p);
}
void Base::SetLocalPositionY(float y) {
    Vector3 p = GetLocalPosition();
    p.y = y;
    SetLocalPosition(p);
}
void Base::SetLocalPositionZ(float z) {
    Vector3 p = GetLocalPosition();
    p.z = z;
    SetLocalPosition(p);
}
void Base::LerpLocalPosition(Vector3 target, float k) {
    SetLocalPosition(Vector3::Lerp(GetLocalPosition(), target, k));
}
void Base::LerpLocalPositionX(float target, float k) { SetLocalPositionX(Lerp(GetLocalPositionX(), target, k)); }
void Base::LerpLocalPositionY(float target, float k) { SetLocalPositionY(Lerp(GetLocalPositionY(), target, k)); }
void Base::LerpLocalPositionZ(float target, float k) { SetLocalPositionZ(Lerp(GetLocalPositionZ(), target, k)); }

Vector3 Base::GetRotation() const { return GetTransform().LocalEulerAngles(); }
void Base::SetRotation(Vector3 e) { GetTransform().SetLocalEulerAngles(e); }
void Base::SetRotation(const Engine::Quaternion& q) { GetTransform().SetLocalRotation(q); }
// Resets x and y to 0, unlike SetRotationZ, which keeps them.
void Base::SetRotation(float z) { SetRotation(Vector3(0, 0, z)); }
void Base::SetRotationX(float x) {
    Vector3 e = GetRotation();
    e.x = x;
    SetRotation(e);
}
void Base::SetRotationY(float y) {
    Vector3 e = GetRotation();
    e.y = y;
    SetRotation(e);
}
void Base::SetRotationZ(float z) {
    Vector3 e = GetRotation();
    e.z = z;
    SetRotation(e);
}
void Base::LerpRotation(Vector3 target, float k) {
    const Vector3 e = GetRotation();
    // Angles wrap, so each axis goes through LerpAngle instead of the vector blend: a plain blend
    // from 350 to 10 with k 0.5 gives 180, the far side, though the two lie only 20 degrees apart.
    SetRotation(Vector3(LerpAngle(e.x, target.x, k), LerpAngle(e.y, target.y, k), LerpAngle(e.z, target.z, k)));
}
void Base::LerpRotationX(float target, float k) { SetRotationX(LerpAngle(GetRotationX(), target, k)); }
void Base::LerpRotationY(float target, float k) { SetRotationY(LerpAngle(GetRotationY(), target, k)); }
void Base::LerpRotationZ(float target, float k) { SetRotationZ(LerpAngle(GetRotationZ(), target, k)); }

Vector3 Base::GetScale() const { return GetTransform().LocalScale(); }
void Base::SetScale(Vector3 s) { GetTransform().SetLocalScale(s); }
void Base::SetScaleX(float x) {
    Vector3 s = GetScale();
    s.x = x;
    SetScale(s);
}
void Base::SetScaleY(float y) {
    Vector3 s = GetScale();
    s.y = y;
    SetScale(s);
}
void Base::SetScaleZ(float z) {
    Vector3 s = GetScale();
    s.z = z;
    SetScale(s);
}
// Like the position blend, this starts from the present scale: from 1 towards 2 with k 0.25 it
// gives 1.25, then 1.4375.
void Base::LerpScale(Vector3 target, float k) { SetScale(Vector3::Lerp(GetScale(), target, k)); }
void Base::LerpScaleX(float target, float k) { SetScaleX(Lerp(GetScaleX(), target, k)); }
void Base::LerpScaleY(float target, float k) { SetScaleY(Lerp(GetScaleY(), target, k)); }
void Base::LerpScaleZ(float target, float k) { SetScaleZ(Lerp(GetScaleZ(), target, k)); }

}  // namespace Tolvar::Entities
