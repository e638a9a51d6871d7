/*
 * Drives a button's optional raw image: each update sets its tilt and advances its vertical
 * texture offset by `speed` per second of delta time.
 */
#include "framework/entities/particles_button.h"

#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/ui/image.h"

namespace Tolvar::Entities {

void ParticlesButton::Update() {
    Button::Update();
    if (!image) return;
    image->GetTransform().SetLocalEulerAngles(Engine::Vector3(0, 0, particleAngle));
    yUVCoordinate += speed * Engine::Time::DeltaTime();
    image->uvRect = Engine::Rect{0, yUVCoordinate, 1, 1};
}

}  // namespace Tolvar::Entities
