/*
 * Loads rendering configurations from data assets and copies one into the engine's quality
 * settings. LoadAll registers, loads, filters and checks; ToQualitySettings copies the values as
 * they are, so their ranges hold because LoadAll checked them first.
 */
#include "framework/managers/render_pipeline.h"

#include "engine/core/log.h"
#include "engine/resources/resources.h"

namespace Tolvar::Managers {

Engine::QualitySettings RenderPipeline::ToQualitySettings() const {
    Engine::QualitySettings q;
    q.name = Name();
    q.renderScale = renderScale;
    q.shadows = shadows;
    q.shadowResolution = shadowResolution;
    q.shadowDistance = shadowDistance;
    q.softShadows = softShadows;
    q.msaaSamples = msaaSamples;
    q.maxAdditionalLights = maxAdditionalLights;
    q.particles = particles;
    return q;
}

std::vector<RenderPipeline*> RenderPipeline::LoadAll(std::string_view folder) {
    if (!DataAssets::Find("Tolvar.Managers.RenderPipeline"))
        DataAssets::Register<RenderPipeline>();
    DataAssets::RegisterLoader();
    std::vector<RenderPipeline*> pipelines;
    for (DataAsset* asset : Engine::Resources::LoadAll<DataAsset>(folder)) {
        auto* pipeline = dynamic_cast<RenderPipeline*>(asset);
        if (!pipeline) {
            Engine::Log::Warning(asset->Path(), ": not a rendering configuration; skipped");
            continue;
        }
        // Check throws out of the loop, so one bad configuration means the caller gets no list at
        // all, not a shorter one.
        pipeline->Check(asset->Path());
        pipelines.push_back(pipeline);
    }
    return pipelines;
}

}  // namespace Tolvar::Managers
