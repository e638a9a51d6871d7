/*
 * Each frame the camera eases a heading, a side swing, its position and its look point towards
 * values taken from the target. The first update, and a target more than 30 m from the look point,
 * skip the easing and place everything at once.
 */
#include "apps/game/showcase_camera.h"

#include <cmath>

#include "engine/core/mathf.h"
#include "engine/core/quaternion.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"

namespace Tolvar {

using Engine::Vector3;
namespace Mathf = Engine::Mathf;

float ShowcaseChaseCamera::Heading() const {
    const Vector3 f = target->Forward();
    if (std::hypot(f.x, f.z) < 0.2f)
        return yaw;  // pointing up or down: keep the last heading
    return std::atan2(f.x, f.z) * Mathf::Rad2Deg;
}

Vector3 ShowcaseChaseCamera::Wanted(float heading) const {
    const Engine::Quaternion q = Engine::Quaternion::Euler(0, heading, 0);
    // Swung round, it stands back a little lower to show the car against the factory.
    const float k = std::fabs(swing) / 70.0f;
    return target->Position() + q * Vector3{0, height - 1.5f * k, -distance - 3.0f * k};
}

void ShowcaseChaseCamera::Snap() {
    if (!target)
        return;
    yaw = Heading();
    swing = 0;
    position = Wanted(yaw);
    focus = target->Position() + Engine::Quaternion::Euler(0, yaw, 0) * Vector3{0, 0.5f, lookAhead};
    placed = true;
    GetTransform().SetPosition(position);
    GetTransform().LookAt(focus);
}

void ShowcaseChaseCamera::LateUpdate() {
    if (!target)
        return;
    if (!placed) {
        Snap();
        return;
    }
    const float dt = Engine::Time::DeltaTime();
    // A reset puts the car far away: jump rather than fly there.
    if (Vector3::Distance(target->Position(), focus) > 30.0f) {
        Snap();
        return;
    }
    // The share 1 - exp(-rate * dt) makes the easing independent of the frame rate; a plain rate *
    // dt could overshoot on a long frame.
    yaw = Mathf::LerpAngle(yaw, Heading(), 1.0f - std::exp(-turnRate * dt));
    const bool swung = celebrate && *celebrate;
    swing = Mathf::Lerp(swing, swung ? 70.0f : 0.0f, 1.0f - std::exp(-(swung ? 1.2f : 4.0f) * dt));
    position = Vector3::Lerp(position, Wanted(yaw + swing), 1.0f - std::exp(-followRate * dt));
    // The look point slides back to the car as the swing grows, so at 70 degrees the car itself is
    // centred.
    const float ahead = lookAhead * (1.0f - std::fabs(swing) / 70.0f);
    const Vector3 wantedFocus =
        target->Position() + Engine::Quaternion::Euler(0, yaw, 0) * Vector3{0, 0.5f, ahead};
    focus = Vector3::Lerp(focus, wantedFocus, 1.0f - std::exp(-followRate * 1.5f * dt));
    GetTransform().SetPosition(position);
    GetTransform().LookAt(focus);
}

}  // namespace Tolvar
