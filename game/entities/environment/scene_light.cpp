/*
 * Publishes the scene's light through one static pointer from Awake until OnDestroy.
 */
#include "game/entities/environment/scene_light.h"

#include "engine/core/scene_object.h"
#include "engine/render/light.h"

namespace Tolvar::Application::Entities {

void SceneLight::Awake() {
    Node::Awake();
    Managers::SceneManager::light = this;
}

void SceneLight::OnDestroy() {
    // Cleared only if still ours: a light that woke later has replaced the pointer and must keep
    // it.
    if (Managers::SceneManager::light == this)
        Managers::SceneManager::light = nullptr;
    Node::OnDestroy();
}

Engine::Light* SceneLight::GetLight() const {
    return Object().GetComponent<Engine::Light>();
}

}  // namespace Tolvar::Application::Entities
