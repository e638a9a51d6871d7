#pragma once
// The stored values of one rendering configuration ("Pipelines/<name>"), named once: the game
// reads them through this table (RenderPipeline, a data asset) and the content builder writes
// through it. Each value is something the renderer does differently.
#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>

#include "framework/helpers/data_error.h"
#include "framework/helpers/fields.h"

namespace Tolvar::Managers {

struct RenderPipelineRecord {
    float renderScale = 1.0f;         // fraction of the screen resolution drawn, then scaled up
    bool shadows = true;              // the sun's shadow map
    int32_t shadowResolution = 2048;  // texels per side of the shadow map
    float shadowDistance = 60.0f;     // metres ahead of the camera that shadows cover
    bool softShadows = true;          // filtered shadow edges instead of one tap
    int32_t msaaSamples = 0;          // 0: no multisampling
    int32_t maxAdditionalLights = 8;  // point and spot lights per draw
    bool particles = true;            // particle systems drawn

    static constexpr auto Fields() {
        return std::tuple{MakeField("renderScale", &RenderPipelineRecord::renderScale),
                          MakeField("shadows", &RenderPipelineRecord::shadows),
                          MakeField("shadowResolution", &RenderPipelineRecord::shadowResolution),
                          MakeField("shadowDistance", &RenderPipelineRecord::shadowDistance),
                          MakeField("softShadows", &RenderPipelineRecord::softShadows),
                          MakeField("msaaSamples", &RenderPipelineRecord::msaaSamples),
                          MakeField("maxAdditionalLights", &RenderPipelineRecord::maxAdditionalLights),
                          MakeField("particles", &RenderPipelineRecord::particles)};
    }

    // Values the renderer can honour; throws DataError naming `source` and the field.
    void Check(std::string_view source) const {
        const std::string file(source);
        if (!(renderScale >= 0.25f && renderScale <= 2.0f))
            throw DataError(file, "renderScale", "must be between 0.25 and 2");
        if (shadowResolution < 128 || shadowResolution > 4096 ||
            (shadowResolution & (shadowResolution - 1)) != 0)
            throw DataError(file, "shadowResolution", "must be a power of two from 128 to 4096");
        if (!(shadowDistance > 0.0f && shadowDistance <= 1000.0f))
            throw DataError(file, "shadowDistance", "must be more than 0 and at most 1000 metres");
        if (msaaSamples != 0 && msaaSamples != 2 && msaaSamples != 4 && msaaSamples != 8)
            throw DataError(file, "msaaSamples", "must be 0, 2, 4 or 8");
        if (maxAdditionalLights < 0 || maxAdditionalLights > 8)
            throw DataError(file, "maxAdditionalLights", "must be from 0 to 8");
    }
};

}  // namespace Tolvar::Managers
