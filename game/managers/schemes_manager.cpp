/*
 * Loads the colour schemes and applies one to the render settings, the sun, the main camera and
 * the shared materials. ApplicationStarted fills the cache; a reset then looks up the current
 * level's scheme, and the store event switches to the store's. Both go through UpdateScheme, which
 * remembers the scheme and passes it to ApplyLook with the default look. The cache has to be
 * filled before a lookup, because GetScheme throws for a path it does not hold.
 */
#include "game/managers/schemes_manager.h"

#include <stdexcept>

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/render_settings.h"
#include "engine/resources/resources.h"
#include "framework/entities/camera.h"
#include "framework/helpers/json.h"
#include "framework/managers/scenes_manager.h"
#include "game/entities/environment/scene_light.h"
#include "game/events/events.h"
#include "game/generation/level_data.h"
#include "game/managers/data_manager.h"
#include "game/managers/effects_manager.h"

namespace Tolvar::Application::Managers {

using Settings::Scheme;

namespace {

void Tint(const char* name, Engine::Color color) {
    // A material that does not load is passed over, so the rest of the look is still applied.
    if (auto* m = Engine::Resources::Load<Engine::Material>(std::string("Materials/") + name))
        m->SetMainColor(color);
}

Engine::Light* SceneSun() {
    // With no scene light registered the result is null, which ApplyLook accepts by leaving the
    // sun out.
    if (Entities::SceneLight* light = SceneManager::light)
        return light->GetLight();
    return nullptr;
}

Engine::Camera* MainCamera() {
    if (::Tolvar::Entities::Camera* camera = ::Tolvar::Managers::CameraManager::camera)
        return camera->GetCamera();
    return nullptr;
}

}  // namespace

void SchemesManager::Initialize() {
    once.Run([] {
        Events::ApplicationStarted += &Load;
        Events::Reset += &UpdateData;
        Events::StoreState += &OnStoreState;
        Events::MonsterRaceFadeFinished += &OnMonsterRaceFadeFinished;
        Events::ApplicationFinished += &OnApplicationFinished;
    });
}

void SchemesManager::Load() {
    schemes.clear();
    // The key is the path as ListFolder gives it, so a level has to name its scheme in the same
    // form.
    for (const std::string& path : Engine::Resources::ListFolder(schemesDataFolderName))
        schemes[path] = Read(path);
    // The store's scheme is optional: without the file, storeScheme keeps the value it had.
    if (Engine::Resources::Exists(schemeStoreDataFolderName))
        storeScheme = Read(schemeStoreDataFolderName);
}

Scheme SchemesManager::Read(std::string_view path) {
    return Json::DeserializeFile<Scheme>(std::string(path), JsonMode::Strict);
}

const Scheme& SchemesManager::GetScheme(std::string_view path) {
    // The map's transparent comparator lets a string_view be looked up without building a string.
    const auto it = schemes.find(path);
    if (it == schemes.end())
        throw std::out_of_range("Scheme <b>" + std::string(path) + "</b> is not found.");
    return it->second;
}

void SchemesManager::ApplyLook(const Scheme& scheme, const Look& look, Engine::Light* sun,
                               Engine::Camera* camera) {
    Engine::RenderSettings::ambientSkyColor = scheme.skyColor;
    Engine::RenderSettings::ambientEquatorColor = scheme.equatorColor;
    Engine::RenderSettings::ambientGroundColor = scheme.groundColor;
    Engine::RenderSettings::fog = look.fog;
    // Linear fog thickens evenly between the two distances: with the default 38 and 120, an object
    // at 79 is half fogged and one at 120 fully.
    Engine::RenderSettings::fogMode = Engine::FogMode::Linear;
    Engine::RenderSettings::fogColor = scheme.fogColor;
    Engine::RenderSettings::fogStartDistance = look.fogStartDistance;
    Engine::RenderSettings::fogEndDistance = look.fogEndDistance;
    EffectsManager::SetWorldBend(look.worldBend);
    if (sun) {
        sun->color = scheme.directionalLightColor;
        sun->intensity = scheme.directionalIntensity;
        sun->GetTransform().SetEulerAngles(scheme.lightDirection);
    }
    // The background takes the fog colour, so that fully fogged geometry merges into it without a
    // visible edge.
    if (camera)
        camera->backgroundColor = scheme.fogColor;
    Tint(backgroundMaterialName, scheme.backgroundColor);
    Tint(RoadMaterialName, scheme.platformsColor);
    Tint(treesEnvironmentMaterialName, scheme.treesEnvironmentColor);
    Tint(rocksEnvironmentMaterialName, scheme.rocksEnvironmentColor);
}

void SchemesManager::UpdateScheme(const Scheme& scheme) {
    // Keeps the address and not a copy, so the scheme passed in must outlive its time as the
    // current one; a temporary would not do.
    currentScheme = &scheme;
    ApplyLook(scheme, Look{}, SceneSun(), MainCamera());
}

void SchemesManager::UpdateScheme() {
    // Nothing is current until a scheme has been chosen, and then there is nothing to apply again.
    if (currentScheme)
        UpdateScheme(*currentScheme);
}

void SchemesManager::UpdateData() {
    const Generation::LevelData* level = DataManager::GetCurrentLevelData();
    // A level that names no scheme keeps the look already in place.
    if (level && !level->GetScheme().empty())
        UpdateScheme(GetScheme(level->GetScheme()));
}

void SchemesManager::OnStoreState() {
    // This also makes the store's scheme current, so a later UpdateScheme without arguments
    // applies it again.
    UpdateScheme(storeScheme);
}

void SchemesManager::OnMonsterRaceFadeFinished() {
    UpdateScheme();
}

void SchemesManager::OnApplicationFinished() {
    const Engine::Color grey{0.5f, 0.5f, 0.5f, 1};
    // These are the four materials that ApplyLook tints; one added there must be added here too,
    // or it will not return to grey.
    for (const char* name : {backgroundMaterialName, RoadMaterialName, treesEnvironmentMaterialName,
                             rocksEnvironmentMaterialName})
        Tint(name, grey);
}

}  // namespace Tolvar::Application::Managers
