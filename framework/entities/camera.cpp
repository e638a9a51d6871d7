/*
 * Finds the engine camera on this node or below, inactive objects included.
 */
#include "framework/entities/camera.h"

#include "engine/render/camera.h"

namespace Tolvar::Entities {

Engine::Camera* Camera::GetCamera() const { return Object().GetComponentInChildren<Engine::Camera>(true); }

}  // namespace Tolvar::Entities
