#include "tools/block_viewer/viewer_look.h"

#include <exception>

#include "engine/core/transform.h"
#include "engine/render/light.h"
#include "engine/resources/resources.h"
#include "game/managers/schemes_manager.h"
#include "tools/block_viewer/resource_overlay.h"

namespace Tolvar::Tools {

using Application::Managers::SchemesManager;

Application::Settings::Scheme ViewerLook::BuiltIn() {
    Application::Settings::Scheme s;
    s.skyColor = {0.72f, 0.85f, 1.0f, 1};
    s.equatorColor = {0.85f, 0.9f, 0.82f, 1};
    s.groundColor = {0.49f, 0.6f, 0.42f, 1};
    s.directionalLightColor = {1.0f, 0.96f, 0.88f, 1};
    s.directionalIntensity = 1.0f;
    s.lightDirection = {45, 40, 0};
    s.fogColor = {0.66f, 0.85f, 0.94f, 1};
    s.platformsColor = {1, 1, 1, 1};
    s.treesEnvironmentColor = {1, 1, 1, 1};
    s.rocksEnvironmentColor = {0.95f, 0.95f, 0.95f, 1};
    s.backgroundColor = {0.56f, 0.82f, 0.42f, 1};
    return s;
}

ViewerLook ViewerLook::Load(const std::string& scheme) {
    const std::string path = "Schemes/Game/" + (scheme.empty() ? std::string("meadow") : scheme);
    if (!Engine::Resources::Exists(path)) {
        if (scheme.empty())
            return {};
        throw ViewerError("no colour scheme " + path + " in the resource folder");
    }
    ViewerLook look;
    look.name = path;
    try {
        look.scheme = SchemesManager::Read(path);
    } catch (const std::exception& e) {
        throw ViewerError(std::string("colour scheme ") + e.what());
    }
    return look;
}

void ViewerLook::Apply(Engine::Light* sun, Engine::Camera* camera) const {
    SchemesManager::Look view;
    view.worldBend = {};
    SchemesManager::ApplyLook(scheme, view, sun, camera);
    if (sun) {
        sun->GetTransform().SetEulerAngles(sunEuler);
        sun->intensity = scheme.directionalIntensity * 0.8f;
    }
}

}  // namespace Tolvar::Tools
