/*
 * Publishes bend and fog colour as shader globals, so one call reaches every shader reading that
 * name.
 */
#include "game/managers/effects_manager.h"

#include "engine/render/shader_globals.h"
#include "game/events/events.h"

namespace Tolvar::Application::Managers {

void EffectsManager::Initialize() {
    // ApplicationFinished brings the bend back to zero; the guard keeps a repeated Initialize from
    // subscribing the handler twice.
    once.Run([] { Events::ApplicationFinished += &ResetAll; });
}

void EffectsManager::SetWorldBend(Engine::Vector3 bend) {
    Engine::Shader::SetGlobalVector(worldBendName, {bend.x, bend.y, bend.z, 0});
}

void EffectsManager::ResetWorldBend() {
    Engine::Shader::SetGlobalVector(worldBendName, {0, 0, 0, 0});
}

void EffectsManager::ResetAll() {
    ResetWorldBend();
}

void EffectsManager::SetRectFogColor(Engine::Color color) {
    Engine::Shader::SetGlobalVector(rectFogColorName, {color.r, color.g, color.b, color.a});
}

}  // namespace Tolvar::Application::Managers
