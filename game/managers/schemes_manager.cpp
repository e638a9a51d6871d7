#include "game/managers/schemes_manager.h"

#include <stdexcept>

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/render_settings.h"
#include "engine/render/shader_globals.h"
#include "engine/resources/resources.h"
#include "framework/entities/camera.h"
#include "framework/helpers/json.h"
#include "framework/managers/scenes_manager.h"
#include "game/events/events.h"
#include "game/generation/level_data.h"
#include "game/managers/data_manager.h"

namespace Tolvar::Application::Managers {

using Settings::Scheme;

namespace {

// The shared look: fog from 38 m to 120 m, and the far world dropping below the horizon.
constexpr float fogStart = 38, fogEnd = 120;
constexpr Engine::Vector4 worldBend{0, -0.0022f, 0, 0};

void Tint(const char* name, Engine::Color color) {
    if (auto* m = Engine::Resources::Load<Engine::Material>(std::string("Materials/") + name))
        m->SetMainColor(color);
}

Engine::Light* Sun() {
    for (Engine::Light* l : Engine::Light::All())
        if (l->type == Engine::LightType::Directional)
            return l;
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
    for (const std::string& path : Engine::Resources::ListFolder(schemesDataFolderName))
        schemes[path] = Json::DeserializeFile<Scheme>(path, JsonMode::Strict);
    if (Engine::Resources::Exists(schemeStoreDataFolderName))
        storeScheme = Json::DeserializeFile<Scheme>(schemeStoreDataFolderName, JsonMode::Strict);
}

const Scheme& SchemesManager::GetScheme(std::string_view path) {
    const auto it = schemes.find(path);
    if (it == schemes.end())
        throw std::out_of_range("Scheme <b>" + std::string(path) + "</b> is not found.");
    return it->second;
}

void SchemesManager::UpdateScheme(const Scheme& scheme) {
    currentScheme = &scheme;
    Engine::RenderSettings::ambientSkyColor = scheme.skyColor;
    Engine::RenderSettings::ambientEquatorColor = scheme.equatorColor;
    Engine::RenderSettings::ambientGroundColor = scheme.groundColor;
    Engine::RenderSettings::fog = true;
    Engine::RenderSettings::fogMode = Engine::FogMode::Linear;
    Engine::RenderSettings::fogColor = scheme.fogColor;
    Engine::RenderSettings::fogStartDistance = fogStart;
    Engine::RenderSettings::fogEndDistance = fogEnd;
    Engine::Shader::SetGlobalVector("_WorldBend", worldBend);
    if (Engine::Light* sun = Sun()) {
        sun->color = scheme.directionalLightColor;
        sun->intensity = scheme.directionalIntensity;
        sun->GetTransform().SetEulerAngles(scheme.lightDirection);
    }
    if (::Tolvar::Entities::Camera* camera = ::Tolvar::Managers::CameraManager::camera)
        if (Engine::Camera* c = camera->GetCamera())
            c->backgroundColor = scheme.fogColor;
    Tint(backgroundMaterialName, scheme.backgroundColor);
    Tint(RoadMaterialName, scheme.platformsColor);
    Tint(treesEnvironmentMaterialName, scheme.treesEnvironmentColor);
    Tint(rocksEnvironmentMaterialName, scheme.rocksEnvironmentColor);
}

void SchemesManager::UpdateScheme() {
    if (currentScheme)
        UpdateScheme(*currentScheme);
}

void SchemesManager::UpdateData() {
    const Generation::LevelData* level = DataManager::GetCurrentLevelData();
    if (level && !level->GetScheme().empty())
        UpdateScheme(GetScheme(level->GetScheme()));
}

void SchemesManager::OnStoreState() {
    UpdateScheme(storeScheme);
}

void SchemesManager::OnMonsterRaceFadeFinished() {
    UpdateScheme();
}

void SchemesManager::OnApplicationFinished() {
    const Engine::Color grey{0.5f, 0.5f, 0.5f, 1};
    for (const char* name : {backgroundMaterialName, RoadMaterialName, treesEnvironmentMaterialName,
                             rocksEnvironmentMaterialName})
        Tint(name, grey);
}

}  // namespace Tolvar::Application::Managers
