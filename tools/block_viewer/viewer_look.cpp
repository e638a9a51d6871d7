#include "tools/block_viewer/viewer_look.h"

#include <nlohmann/json.hpp>

#include "engine/render/material.h"
#include "engine/render/render_settings.h"
#include "engine/render/shader_globals.h"
#include "engine/resources/resources.h"
#include "engine/resources/text_asset.h"
#include "tools/block_viewer/resource_overlay.h"

namespace Tolvar::Tools {

namespace {

Engine::Color ColorOf(const nlohmann::json& j, const char* field) {
    const nlohmann::json& c = j.at(field);
    return {c.at("r").get<float>(), c.at("g").get<float>(), c.at("b").get<float>(), c.value("a", 1.0f)};
}

}  // namespace

ViewerLook ViewerLook::Load(const std::string& scheme) {
    const std::string path = "Schemes/Game/" + (scheme.empty() ? std::string("meadow") : scheme);
    const auto* text = Engine::Resources::Load<Engine::TextAsset>(path);
    if (!text) {
        if (scheme.empty())
            return {};
        throw ViewerError("no colour scheme " + path + " in the resource folder");
    }
    ViewerLook look;
    look.name = path;
    try {
        const nlohmann::json j = nlohmann::json::parse(text->Text());
        look.sky = ColorOf(j, "skyColor");
        look.equator = ColorOf(j, "equatorColor");
        look.ground = ColorOf(j, "groundColor");
        look.sunColor = ColorOf(j, "directionalLightColor");
        look.sunIntensity = j.at("directionalIntensity").get<float>();
        look.fog = ColorOf(j, "fogColor");
        look.road = ColorOf(j, "platformsColor");
        look.trees = ColorOf(j, "treesEnvironmentColor");
        look.rocks = ColorOf(j, "rocksEnvironmentColor");
        look.background = ColorOf(j, "backgroundColor");
    } catch (const nlohmann::json::exception& e) {
        throw ViewerError("colour scheme " + path + ": " + e.what());
    }
    return look;
}

void ViewerLook::Apply() const {
    Engine::RenderSettings::ambientSkyColor = sky;
    Engine::RenderSettings::ambientEquatorColor = equator;
    Engine::RenderSettings::ambientGroundColor = ground;
    Engine::RenderSettings::fog = true;
    Engine::RenderSettings::fogMode = Engine::FogMode::Linear;
    Engine::RenderSettings::fogColor = fog;
    Engine::Shader::SetGlobalVector("_WorldBend", {0, 0, 0, 0});
    const std::pair<const char*, Engine::Color> tints[] = {{"Materials/Road", road},
                                                           {"Materials/Tree", trees},
                                                           {"Materials/Rock", rocks},
                                                           {"Materials/Background", background}};
    for (const auto& [material, tint] : tints)
        if (auto* m = Engine::Resources::Load<Engine::Material>(material))
            m->SetMainColor(tint);
}

}  // namespace Tolvar::Tools
