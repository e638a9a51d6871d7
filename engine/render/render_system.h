#pragma once
// Draws a scene: every live camera in depth order (shadow map of the first shadowed
// directional light first), then the interface overlay. Without GL it is the null renderer:
// RenderFrame only counts what it would draw, so components behave the same headless.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/draw_list_2d.h"
#include "engine/core/scene.h"
#include "engine/core/texture.h"
#include "engine/render/frame_stats.h"

namespace Engine {

struct RenderStats {
    int drawCalls = 0;  // colour passes, overlay included
    int shadowDrawCalls = 0;
    int64_t triangles = 0;
    int cameras = 0;
    int frame = 0;
    // GPU copies made during the frame (a warm frame makes none).
    int meshUploads = 0;
    int textureUploads = 0;
};

class GlBackend;

class RenderSystem {
public:
    RenderSystem();
    ~RenderSystem();
    RenderSystem(const RenderSystem&) = delete;
    RenderSystem& operator=(const RenderSystem&) = delete;

    // useGL needs a current GL 3.3 context. False with Error() set when GL setup fails.
    bool Initialize(bool useGL);
    bool HasGL() const { return backend != nullptr; }
    const std::string& Error() const { return error; }

    // Renders the scene's live cameras into the frame (width x height pixels; 0: the Screen size),
    // then the overlay if given, then the statistics overlay when it is shown (the statistics key
    // toggles it).
    void RenderFrame(Scene& scene, const DrawList2D* overlay = nullptr, int width = 0, int height = 0);
    // Uploads now the meshes and textures the scene's live renderers draw (shader variants were
    // compiled by Initialize), so the first frame does no such work. Optional.
    void Preload(Scene& scene);
    // Copies the last frame to the window's framebuffer (window mode).
    void Present(int windowWidth, int windowHeight);
    // The last frame's pixels (rows bottom to top). False without GL.
    bool CaptureFrame(Texture& out) const;
    bool SaveScreenshot(const std::string& pngPath) const;
    // Waits until the GPU has finished every frame handed to it (benchmarks time whole frames).
    void Finish() const;

    const RenderStats& Stats() const { return stats; }
    FrameStats& Statistics() { return frameStats; }
    // The renderer in use by the application (set by Initialize), for RenderTexture::ReadPixels.
    static RenderSystem* Active();
    GlBackend* Backend() const { return backend.get(); }

private:
    std::unique_ptr<GlBackend> backend;
    RenderStats stats;
    FrameStats frameStats;
    std::string error;
};

// PNG file of an RGBA texture (rows bottom to top in memory, top row first in the file).
bool WritePngFile(const std::string& path, const Texture& texture);

// Registers every component kind of this module.
void RegisterRenderKinds();

}  // namespace Engine
