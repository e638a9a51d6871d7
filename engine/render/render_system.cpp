/*
 * Runs the rendering of a frame and hides whether there is a GL backend behind it. With a backend,
 * the calls are passed on; without one, RenderFrame only counts cameras and the capture calls
 * return false. The system initialised last becomes the active one, and render textures reach the
 * backend through it. Initialize therefore has to come before anything is expected on screen.
 */
#include "engine/render/render_system.h"

#include <stb/stb_image_write.h>

#include "engine/core/input.h"
#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/render/gl_backend.h"
#include "engine/render/light.h"
#include "engine/render/line_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_texture.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_mesh_hook.h"
#include "engine/render/trail_renderer.h"

namespace Engine {

namespace {
RenderSystem* active = nullptr;
}

RenderSystem::RenderSystem() = default;

RenderSystem::~RenderSystem() {
    // Another system may have been initialised since, and it must stay active.
    if (active == this)
        active = nullptr;
}

RenderSystem* RenderSystem::Active() {
    return active;
}

// Without GL this succeeds and leaves the backend null. If GL fails to start, `error` keeps the
// reason, and the system is still active but renders as if GL had not been asked for.
bool RenderSystem::Initialize(bool useGL) {
    backend.reset();
    error.clear();
    active = this;
    if (!useGL)
        return true;
    auto b = std::make_unique<GlBackend>();
    if (!b->Initialize(error)) {
        Log::Error("render: ", error);
        return false;
    }
    // Stored only after it started, so a non-null backend is one that initialised.
    backend = std::move(b);
    return true;
}

void RenderSystem::RenderFrame(Scene& scene, const DrawList2D* overlay, int width, int height) {
    frameStats.BeginRender();
    // The frame number is carried over the reset: after frame 41 the other statistics start afresh
    // and this becomes 42.
    const int frame = stats.frame + 1;
    stats = RenderStats{};
    stats.frame = frame;
    if (width <= 0)
        width = Screen::Width();
    if (height <= 0)
        height = Screen::Height();
    // Handled before drawing, so the overlay appears or disappears in this same frame.
    if (Input::StatsKeyPressedThisFrame())
        frameStats.SetVisible(!frameStats.Visible());
    if (backend) {
        backend->RenderFrame(scene, overlay, width, height, stats);
        if (frameStats.Visible()) {
            RenderStats own;  // the statistics do not count themselves
            backend->DrawOverlay(frameStats.Overlay(width, height), width, height, own);
        }
    } else {
        // Null renderer: count the cameras that would draw, nothing else.
        for (const Camera* c : Camera::All())
            if (&c->Object().GetScene() == &scene)
                ++stats.cameras;
    }
    frameStats.EndRender(stats);
}

void RenderSystem::Preload(Scene& scene) {
    if (backend)
        backend->Preload(scene);
}

void RenderSystem::Present(int windowWidth, int windowHeight) {
    if (backend)
        backend->Present(windowWidth, windowHeight);
}

// Without a backend the result is false and `out` is not touched.
bool RenderSystem::CaptureFrame(Texture& out) const {
    return backend && backend->Capture(out);
}

void RenderSystem::Finish() const {
    if (backend)
        backend->Finish();
}

bool RenderSystem::SaveScreenshot(const std::string& path) const {
    Texture t;
    if (!CaptureFrame(t)) {
        Log::Error("render: no frame to capture for ", path, " (no GL)");
        return false;
    }
    return WritePngFile(path, t);
}

bool WritePngFile(const std::string& path, const Texture& t) {
    if (t.width <= 0 || t.height <= 0)
        return false;
    // Four bytes per pixel. For a 2 by 3 image the stride is 8, so writing starts at byte 16 and
    // steps back to 8 and 0, which puts the top row first in the file.
    const int stride = t.width * 4;
    // Rows are stored bottom to top; start at the last row with a negative stride.
    const uint8_t* last = t.pixels.data() + static_cast<size_t>(t.height - 1) * stride;
    if (!stbi_write_png(path.c_str(), t.width, t.height, 4, last, -stride)) {
        Log::Error("render: cannot write PNG ", path);
        return false;
    }
    return true;
}

// RenderTexture ----------------------------------------------------------------------------------

RenderTexture::~RenderTexture() {
    // Only a texture with a framebuffer has something to release, and at shutdown the active
    // system or its backend may already be gone.
    if (framebuffer && active && active->Backend())
        active->Backend()->Release(*this);
}

bool RenderTexture::ReadPixels(Texture& out) const {
    return active && active->Backend() && active->Backend()->ReadRenderTexture(*this, out);
}

void RegisterRenderKinds() {
    ComponentKinds::Register<Camera>();
    ComponentKinds::Register<Light>();
    ComponentKinds::Register<Renderer>();
    ComponentKinds::Register<MeshFilter>();
    ComponentKinds::Register<MeshRenderer>();
    ComponentKinds::Register<SpriteRenderer>();
    ComponentKinds::Register<LineRenderer>();
    ComponentKinds::Register<TrailRenderer>();
    ComponentKinds::Register<ParticleSystem>();
    ComponentKinds::Register<ParticleSystemRenderer>();
    RegisterTextMeshKind();
}

}  // namespace Engine
