#pragma once
// A colour + depth target a camera renders into. The GPU side is created on first use by the
// renderer; ReadPixels copies the last picture into a CPU texture (false without GL).
#include <cstdint>

#include "engine/core/asset.h"
#include "engine/core/texture.h"

namespace Engine {

class RenderTexture : public Asset {
public:
    RenderTexture() = default;
    RenderTexture(int w, int h, int depth = 24) : width(w), height(h), depthBits(depth) {}
    ~RenderTexture() override;
    RenderTexture(const RenderTexture&) = delete;
    RenderTexture& operator=(const RenderTexture&) = delete;

    int width = 256;
    int height = 256;
    int depthBits = 24;

    // Copies the target's pixels into `out` (resized to width x height, rows bottom to top).
    bool ReadPixels(Texture& out) const;
    // The colour result as a texture other materials can sample (kept current by the renderer).
    const Texture& ColorTexture() const { return colorTexture; }

    // Renderer side.
    uint32_t framebuffer = 0, colorTarget = 0, depthTarget = 0;
    int allocatedWidth = 0, allocatedHeight = 0;
    Texture colorTexture;  // CPU stand-in whose id the renderer maps to colorTarget
};

}  // namespace Engine
