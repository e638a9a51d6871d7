// Set-up, the frame and its passes: shadow map, cameras, common uniforms.
#include "engine/render/gl_backend.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/render/camera.h"
#include "engine/render/gl_shaders.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/render_index.h"
#include "engine/render/render_settings.h"
#include "engine/render/render_texture.h"
#include "engine/render/renderer.h"
#include "engine/render/shader_globals.h"

namespace Engine {

namespace {

// Upper bound for the light arrays in SetCommonUniforms. The quality setting is clamped to it
// there, so the arrays cannot overflow whatever a quality level asks for.
constexpr int MaxLights = 8;

// Returns the shader name, or 0 with `error` filled from the driver's log; `error` is left alone
// on success. The body must not carry its own #version line: GLSL wants that directive first, so
// it comes from the header string, which differs between desktop GL and GLES.
uint32_t Compile(GLenum type, const char* body, std::string& error) {
    const bool es = epoxy_is_desktop_gl() == 0;
    const char* header =
        es ? "#version 300 es\nprecision highp float;\nprecision highp int;\n" : "#version 330 core\n";
    const char* sources[2] = {header, body};
    const GLuint s = glCreateShader(type);
    // GL joins the two strings into one source in order; a null length array means each string
    // ends at its terminator.
    glShaderSource(s, 2, sources, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        error = std::string("shader compile failed: ") + log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

// Compiles both stages and links them. Returns 0 on the first failure, with `error` telling which
// step failed.
uint32_t Link(const char* vs, const char* fs, std::string& error) {
    const uint32_t v = Compile(GL_VERTEX_SHADER, vs, error);
    if (!v)
        return 0;
    const uint32_t f = Compile(GL_FRAGMENT_SHADER, fs, error);
    if (!f)
        return 0;
    const GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    // A shader still attached to a program is only marked for deletion here, and GL frees it when
    // the program goes. The caller therefore has just the program name to keep and delete.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        error = std::string("shader link failed: ") + log;
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

// Shared by the colour pass and the shadow pass's per-view culling, so both see a camera through
// the same kind of volume. In the orthographic case the size is half the height: size 5 at aspect
// 2 gives a box 20 wide and 10 high.
Matrix4x4 ProjectionFor(const Camera& camera, float aspect) {
    if (camera.orthographic) {
        const float h = camera.orthographicSize, w = h * aspect;
        return Matrix4x4::Orthographic(-w, w, -h, h, camera.nearClipPlane, camera.farClipPlane);
    }
    return Matrix4x4::Perspective(camera.fieldOfView, aspect, camera.nearClipPlane, camera.farClipPlane);
}

}  // namespace

GlBackend::GlBackend() = default;

// Needs the GL context to be current. GL's delete calls skip the name 0, so objects that were
// never created need no test. The listeners come off first because they hold a raw `this` pointer.
GlBackend::~GlBackend() {
    Asset::RemoveReleaseListener(&GlBackend::OnAssetReleased, this);
    Asset::RemovePinListener(&GlBackend::OnAssetPinned, this);
    for (auto& [mesh, g] : meshes) {
        glDeleteVertexArrays(1, &g.vao);
        glDeleteBuffers(1, &g.vbo);
        glDeleteBuffers(1, &g.ibo);
    }
    for (auto& [tex, g] : textures)
        if (!g.external)
            glDeleteTextures(1, &g.id);
    for (Target* t : {&sceneTarget, &finalTarget, &resolveTarget}) {
        glDeleteFramebuffers(1, &t->fbo);
        glDeleteTextures(1, &t->color);
        glDeleteRenderbuffers(1, &t->color);
        glDeleteRenderbuffers(1, &t->depth);
    }
    glDeleteFramebuffers(1, &shadowFbo);
    glDeleteTextures(1, &shadowTexture);
    glDeleteTextures(1, &noShadowTexture);
    glDeleteTextures(1, &whiteTexture);
    glDeleteProgram(lit.id);
    glDeleteProgram(depthProgram);
    glDeleteProgram(overlayProgram);
    glDeleteVertexArrays(1, &overlayVao);
    glDeleteBuffers(1, &overlayVbo);
    glDeleteBuffers(1, &overlayIbo);
    glDeleteVertexArrays(1, &dynamicVao);
    glDeleteBuffers(1, &dynamicVbo);
    glDeleteBuffers(1, &dynamicIbo);
    glDeleteBuffers(1, &instanceVbo);
    // The default materials and the particle texture go while the listener is already gone.
    delete defaultMaterial;
    delete defaultParticleMaterial;
    delete defaultSpriteMaterial;
}

bool GlBackend::Initialize(std::string& error) {
    if (epoxy_gl_version() < 30) {
        error = "GL 3.3 (or GLES 3.0) is needed, got version " + std::to_string(epoxy_gl_version());
        return false;
    }
    lit.id = Link(GlShaders::LitVertex, GlShaders::LitFragment, error);
    depthProgram = Link(GlShaders::DepthVertex, GlShaders::DepthFragment, error);
    overlayProgram = Link(GlShaders::OverlayVertex, GlShaders::OverlayFragment, error);
    // Tested only after all three links have been tried, so when several fail, `error` holds the
    // message of the last one.
    if (!lit.id || !depthProgram || !overlayProgram)
        return false;
    // A uniform that the linked program does not use gets location -1, and glUniform calls ignore
    // that location, so no call that sets one needs a check.
    auto u = [&](const char* name) { return glGetUniformLocation(lit.id, name); };
    lit.viewProj = u("uViewProj");
    lit.shadowMatrix = u("uShadowMatrix");
    lit.baseMapST = u("_BaseMap_ST");
    lit.worldBend = u("_WorldBend");
    lit.cameraPos = u("uCameraPos");
    lit.baseMap = u("_BaseMap");
    lit.hasBaseMap = u("uHasBaseMap");
    lit.lit = u("uLit");
    lit.receiveShadows = u("uReceiveShadows");
    lit.ambientSky = u("uAmbientSky");
    lit.ambientEquator = u("uAmbientEquator");
    lit.ambientGround = u("uAmbientGround");
    lit.sunDirection = u("uSunDirection");
    lit.sunColor = u("uSunColor");
    lit.lightCount = u("uLightCount");
    lit.lightPosRange = u("uLightPosRange");
    lit.lightColor = u("uLightColor");
    lit.lightSpot = u("uLightSpot");
    lit.lightCone = u("uLightCone");
    lit.fog = u("uFog");
    lit.fogColor = u("uFogColor");
    lit.rectFogColor = u("_RectFogColor");
    lit.shadowMap = u("uShadowMap");
    lit.shadowParams = u("uShadowParams");
    // Sampler units are part of the program's own state, so setting them once is enough: base map
    // on unit 0, shadow map on unit 1. glUniform writes to the current program, hence the
    // glUseProgram first.
    glUseProgram(lit.id);
    glUniform1i(lit.baseMap, 0);
    glUniform1i(lit.shadowMap, 1);
    depthViewProj = glGetUniformLocation(depthProgram, "uViewProj");
    depthBend = glGetUniformLocation(depthProgram, "_WorldBend");
    depthCameraPos = glGetUniformLocation(depthProgram, "uCameraPos");
    overlayScreen = glGetUniformLocation(overlayProgram, "uScreen");
    overlayMode = glGetUniformLocation(overlayProgram, "uMode");
    overlayTexture = glGetUniformLocation(overlayProgram, "uTexture");
    glUseProgram(overlayProgram);
    glUniform1i(overlayTexture, 0);

    glGenBuffers(1, &instanceVbo);
    glGenVertexArrays(1, &overlayVao);
    glGenBuffers(1, &overlayVbo);
    glGenBuffers(1, &overlayIbo);
    // The vertex array records the element buffer bound while it is current, and each attribute
    // pointer records the array buffer bound at the time of its call. Both buffers must therefore
    // be bound before the pointers are set.
    glBindVertexArray(overlayVao);
    glBindBuffer(GL_ARRAY_BUFFER, overlayVbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, overlayIbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex2D),
                          reinterpret_cast<void*>(offsetof(Vertex2D, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex2D),
                          reinterpret_cast<void*>(offsetof(Vertex2D, uv)));
    glEnableVertexAttribArray(2);
    // Four bytes, normalised: 255 reaches the shader as 1.0 and 0 as 0.0.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex2D),
                          reinterpret_cast<void*>(offsetof(Vertex2D, color)));

    glGenVertexArrays(1, &dynamicVao);
    glGenBuffers(1, &dynamicVbo);
    glGenBuffers(1, &dynamicIbo);
    glBindVertexArray(dynamicVao);
    glBindBuffer(GL_ARRAY_BUFFER, dynamicVbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, dynamicIbo);
    // Reads the array buffer and vertex array bound just above, so it has to follow those binds.
    GlSetupVertexLayout();
    // Unbound so that a later element buffer bind does not land in the dynamic vertex array by
    // accident.
    glBindVertexArray(0);

    // Bilinear and clamped like most textures, so drawing untextured needs no other shader variant.
    glGenTextures(1, &whiteTexture);
    glBindTexture(GL_TEXTURE_2D, whiteTexture);
    const uint32_t white = 0xFFFFFFFFu;
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, &white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    EnsureShadowMap(1);  // the stand-in while no shadow map is drawn; the same sampler state as the real one
    noShadowTexture = shadowTexture;
    shadowTexture = 0;
    glDeleteFramebuffers(1, &shadowFbo);
    shadowFbo = 0;
    shadowSize = 0;

    // Both listeners are registered with `this`, so the backend must stay at one address until its
    // destructor removes them. They go in before the particle texture below is pinned.
    Asset::AddReleaseListener(&GlBackend::OnAssetReleased, this);
    Asset::AddPinListener(&GlBackend::OnAssetPinned, this);
    pinnedToUpload.reserve(256);

    defaultMaterial = new Material("Lit");
    defaultMaterial->SetName("Default-Material");
    defaultMaterial->SetMainColor(Color::White());
    defaultParticleMaterial = new Material("Particles");
    defaultParticleMaterial->SetName("Default-Particle");
    defaultParticleMaterial->blend = BlendMode::Alpha;
    defaultParticleMaterial->renderQueue = 3000;
    defaultSpriteMaterial = new Material("Sprite");
    defaultSpriteMaterial->SetName("Default-Sprite");
    defaultSpriteMaterial->blend = BlendMode::Alpha;
    defaultSpriteMaterial->renderQueue = 3000;
    // A soft round puff, so untextured particles are not squares.
    particleTexture = std::make_unique<Texture>();
    particleTexture->Resize(32, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            // Pixel centres mapped to -1..1 across the 32 pixels: x = 0 gives 0.5 / 16 - 1 =
            // -0.96875 and x = 31 gives +0.96875, so the puff is centred between pixels 15 and 16.
            const float dx = (x + 0.5f) / 16.0f - 1.0f, dy = (y + 0.5f) / 16.0f - 1.0f;
            // Falls from 1 at the centre to 0 at radius 1. A corner lies about 1.37 away and would
            // go negative without the clamp.
            const float a = Mathf::Clamp01(1.0f - std::sqrt(dx * dx + dy * dy));
            // White everywhere with only alpha shaped, so filtering at the rim brings in no dark
            // fringe. The curve a * a * (3 - 2a) flattens both ends: 0.25 becomes about 0.16, 0.5
            // stays 0.5.
            particleTexture->SetPixel(x, y, {1, 1, 1, a * a * (3 - 2 * a)});
        }
    particleTexture->Pin();
    defaultParticleMaterial->SetTexture("_BaseMap", particleTexture.get());

    // Per-frame lists grow to their high-water mark once, then stay.
    items.reserve(1024);
    shadowItems.reserve(1024);
    visible.reserve(1024);
    instances.reserve(1024);
    draws.reserve(512);
    dynamicVertices.reserve(4096);
    dynamicIndices.reserve(8192);
    cameras.reserve(8);
    overlayBatch.Reserve(256, 16384);
    if (const char* dump = std::getenv("TOLVAR_DRAW_DUMP"); dump && *dump)
        dumpAbove = std::atoi(dump);
    if (!WarmUpShaders(error))
        return false;
    Log::Info("render: GL ", reinterpret_cast<const char*>(glGetString(GL_VERSION)), " on ",
              reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    return true;
}

// Runs one frame in a fixed order: caches and pinned uploads, targets, shadow map, cameras by
// depth, resolve or scale into finalTarget, then the overlay at full output size. The shadow map
// comes before the cameras because their uniforms read its matrix, sun and flag. The picture is
// left in finalTarget.
void GlBackend::RenderFrame(Scene& scene, const DrawList2D* overlay, int width, int height,
                            RenderStats& stats) {
    // The counters run for the backend's whole life; the difference taken at the end is what this
    // frame uploaded, pinned assets included.
    const uint64_t meshesBefore = meshUploads, texturesBefore = textureUploads;
    if (++frameIndex % 300 == 0)
        SweepCaches();
    UploadPinned();
    // Both the shadow pass and the cameras query the index, so it is brought up to date before
    // either.
    RenderIndex::Refresh();
    const QualitySettings& q = QualityLevels::Current();
    frameWidth = width;
    frameHeight = height;
    const float scale = std::clamp(q.renderScale, 0.1f, 2.0f);
    // At a scale of 0.5 a 1920x1080 frame is drawn at 960x540. The lower bound of 1 keeps a tiny
    // window from asking for an empty target.
    const int sw = std::max(1, static_cast<int>(width * scale)),
              sh = std::max(1, static_cast<int>(height * scale));
    // A setting of 1 means no multisampling and becomes 0, so it does not force a separate scene
    // target.
    const int samples = q.msaaSamples > 1 ? q.msaaSamples : 0;
    // A quality level set after start-up may bring a new sample count; its compiles happen here,
    // before anything is drawn, rather than at some draw (no-op once warm).
    WarmVariants(samples, sceneVariants);
    EnsureTarget(finalTarget, width, height, 0, true);
    // When neither multisampling nor scaling is wanted, cameras draw straight into finalTarget and
    // the copy at the end is skipped.
    const bool separateScene = samples > 0 || sw != width || sh != height;
    if (separateScene)
        EnsureTarget(sceneTarget, sw, sh, samples, false);
    const uint32_t sceneFbo = separateScene ? sceneTarget.fbo : finalTarget.fbo;

    // Forgets what the last frame believed about GL state. The defaults of -1 match no real mode,
    // so the first blend, cull or depth-write setting is sent to GL even if other code has changed
    // it since.
    state = DrawState{};
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glFrontFace(GL_CW);  // front faces are clockwise seen from the front (left-handed space)

    // Cameras of this scene in depth order (stable for equal depths: insertion sort, no allocation).
    cameras.clear();
    for (const Camera* c : Camera::All())
        if (&c->Object().GetScene() == &scene)
            cameras.push_back(c);
    for (size_t i = 1; i < cameras.size(); ++i)
        for (size_t j = i; j > 0 && cameras[j - 1]->depth > cameras[j]->depth; --j)
            std::swap(cameras[j - 1], cameras[j]);

    // Clear the frame even when no camera draws, so a picture never shows stale memory.
    glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo);
    glViewport(0, 0, separateScene ? sw : width, separateScene ? sh : height);
    glClearColor(0, 0, 0, 1);
    // glClear obeys the depth write mask, so with depth writes off the depth buffer would keep its
    // old contents.
    SetDepthWrite(true);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);

    // Cleared each frame and set only at the very end of RenderShadowMap, so each early return
    // there leaves the frame without shadows rather than with last frame's map.
    shadowActive = false;
    const Camera* shadowCamera = nullptr;
    // There is one shadow map per frame, placed around one camera: the first in depth order that
    // draws to the frame itself, or the first of all when every one draws to a texture.
    for (const Camera* c : cameras)
        if (!c->targetTexture) {
            shadowCamera = c;
            break;
        }
    if (!shadowCamera && !cameras.empty())
        shadowCamera = cameras.front();
    if (shadowCamera)
        RenderShadowMap(scene, *shadowCamera, stats);

    for (const Camera* c : cameras) {
        ++stats.cameras;
        if (c->targetTexture) {
            EnsureRenderTexture(*c->targetTexture);
            RenderCamera(scene, *c, c->targetTexture->width, c->targetTexture->height,
                         c->targetTexture->framebuffer, stats);
        } else {
            RenderCamera(scene, *c, separateScene ? sw : width, separateScene ? sh : height, sceneFbo, stats);
        }
    }
    if (separateScene) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, sceneTarget.fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, finalTarget.fbo);
        // A multisampled source must be resolved at its own size before it can be scaled.
        if (samples > 0 && (sw != width || sh != height)) {
            EnsureTarget(resolveTarget, sw, sh, 0, true);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveTarget.fbo);
            glBlitFramebuffer(0, 0, sw, sh, 0, 0, sw, sh, GL_COLOR_BUFFER_BIT, GL_NEAREST);
            glBindFramebuffer(GL_READ_FRAMEBUFFER, resolveTarget.fbo);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, finalTarget.fbo);
        }
        // Only colour is copied, which is what allows linear filtering; GL permits only nearest
        // for depth. Equal sizes use nearest, as no scaling is needed.
        glBlitFramebuffer(0, 0, sw, sh, 0, 0, width, height, GL_COLOR_BUFFER_BIT,
                          sw == width && sh == height ? GL_NEAREST : GL_LINEAR);
    }
    if (overlay && !overlay->commands.empty())
        DrawOverlay(*overlay, width, height, stats);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (dumpAbove >= 0) {
        if (stats.drawCalls + stats.shadowDrawCalls > dumpAbove && dumpedFrames < 8) {
            ++dumpedFrames;
            std::fprintf(stderr, "draw-dump frame %u: %d colour + %d shadow\n%s", frameIndex, stats.drawCalls,
                         stats.shadowDrawCalls, dumpText.c_str());
        }
        // Emptied every frame, dumped or not, so the text never mixes draws of two frames or grows
        // without end.
        dumpText.clear();
    }
    stats.meshUploads = static_cast<int>(meshUploads - meshesBefore);
    stats.textureUploads = static_cast<int>(textureUploads - texturesBefore);
}

// Picks the sun, fits an orthographic box to the view, gathers casters and draws their depth. The
// sun's direction and colour are set even when no shadow is drawn, since the lit shader needs them
// either way. It relies on `cameras` holding this frame's sorted list.
void GlBackend::RenderShadowMap(Scene& scene, const Camera& main, RenderStats& stats) {
    const QualitySettings& q = QualityLevels::Current();
    const Light* sun = nullptr;
    for (const Light* l : Light::All())
        if (&l->Object().GetScene() == &scene && l->type == LightType::Directional) {
            // The first directional light wins unless it casts no shadow and a later one does.
            // With lights A (no shadows), B (soft) and C (soft), B is chosen.
            if (!sun || (sun->shadows == LightShadows::None && l->shadows != LightShadows::None))
                sun = l;
        }
    sunColor = Color::Black();
    sunDirection = {0, 1, 0};
    if (!sun)
        return;
    // Stored pointing towards the light, the reverse of the way the light shines.
    sunDirection = -sun->Direction();
    sunColor = sun->color * sun->intensity;
    if (!q.shadows || sun->shadows == LightShadows::None)
        return;
    // A light's own resolution, when above zero, overrides the quality level's.
    const int size = sun->shadowResolution > 0 ? sun->shadowResolution : q.shadowResolution;
    EnsureShadowMap(std::clamp(size, 128, 4096));

    // An orthographic box around the part of the view that shadows matter in; it reaches far
    // towards the light, so casters outside the view still shadow what is in it.
    const Transform& ct = main.GetTransform();
    // The box is centred half the shadow distance ahead of the camera and reaches that far to each
    // side.
    const float radius = q.shadowDistance * 0.5f;
    Vector3 center = ct.Position() + ct.Forward() * radius;
    const Quaternion rot = sun->GetTransform().Rotation();
    // Rotation only, with no translation, so the texel grid is fixed in the world and the snapping
    // below does not depend on where the light object stands.
    Matrix4x4 lightView = Matrix4x4::TRS({}, rot, Vector3::One()).Inverse();
    // Snap the centre to shadow texels so the edges do not shimmer as the camera moves.
    Vector3 lc = lightView.MultiplyPoint3x4(center);
    // World size of one shadow texel. With a shadow distance of 64 the radius is 32, and a 1024
    // map gives 64 / 1024 = 0.0625; a centre at 3.1 then snaps to 49 texels, which is 3.0625.
    const float texel = 2.0f * radius / shadowSize;
    lc.x = std::floor(lc.x / texel) * texel;
    lc.y = std::floor(lc.y / texel) * texel;
    const Matrix4x4 proj = Matrix4x4::Orthographic(lc.x - radius, lc.x + radius, lc.y - radius, lc.y + radius,
                                                   lc.z - radius * 4.0f, lc.z + radius * 2.0f);
    const Matrix4x4 lightVP = proj * lightView;
    const Vector4 bend = Shader::GetGlobalVector("_WorldBend");
    const Vector3 cp = ct.Position();
    const Frustum frustum = Frustum::FromViewProjection(lightVP, bend, cp);

    // A caster counts only when its shadow can fall in view: its box, bent as the depth pass bends
    // it and swept away from the light through the light's box, must meet the frustum of a camera
    // that draws it. What the light's box holds beside or behind the views darkens nothing seen.
    constexpr size_t maxViews = 8;
    Frustum views[maxViews];
    uint32_t viewMasks[maxViews];
    size_t viewCount = 0;
    // The views array has room for eight, so a larger camera count skips this culling altogether
    // instead of testing some views and losing the shadows of the rest.
    const bool byView = cameras.size() <= maxViews;  // beyond that every caster in the light's box casts
    for (const Camera* c : cameras) {
        if (!byView)
            break;
        const float w =
            c->targetTexture ? static_cast<float>(c->targetTexture->width) : static_cast<float>(frameWidth);
        const float h =
            c->targetTexture ? static_cast<float>(c->targetTexture->height) : static_cast<float>(frameHeight);
        // Only the ratio matters, so the unscaled frame size serves here even when the scene
        // target is scaled. The lower bounds avoid a division by zero for an empty rect.
        const float aspect = std::max(1e-4f, c->rect.width * w) / std::max(1e-4f, c->rect.height * h);
        views[viewCount] = Frustum::FromViewProjection(ProjectionFor(*c, aspect) * c->WorldToCameraMatrix(),
                                                       bend, c->GetTransform().Position());
        viewMasks[viewCount++] = c->cullingMask;
    }
    // True when the caster's shadow may show in at least one view whose culling mask includes its
    // layer. `lowest` must already cover everything in the light's box, receivers included, or
    // shadows would be cut short.
    auto shadowSeen = [&](const Aabb& box, int layer, float lowest) {
        if (!byView)
            return true;
        // A shadow reaches no lower than the lowest thing in the light's box that could take it.
        const Vector3 away = -sunDirection;
        // Six radii is the full depth of the light's box: four towards the light and two away from
        // it.
        const float reach = radius * 6.0f;
        // With a box top at 10, the lowest point at 0 and light falling at away.y = -0.5, the
        // shadow is followed for 10 / 0.5 = 20 units, capped at `reach`. Light that is level or
        // rising never gets down to a floor, so it takes the full reach.
        const float length =
            away.y < -1e-3f ? std::min(reach, std::max(0.0f, box.max.y - lowest) / -away.y) : reach;
        for (size_t v = 0; v < viewCount; ++v) {
            if (!(viewMasks[v] & (1u << layer)))
                continue;
            if (views[v].SweptVisible(views[v].Bent(box), away * length))
                return true;
        }
        return false;
    };

    // Casters: what the light's box holds, sorted by mesh so each mesh is one instanced draw.
    visible.clear();
    RenderIndex::Query(scene, frustum, visible);
    float lowest = 1e30f;
    // Taken over everything the query found, before casters are filtered, because an object that
    // casts nothing can still receive a shadow.
    for (int32_t id : visible) lowest = std::min(lowest, RenderIndex::Entry(id).bounds.min.y);
    shadowItems.clear();
    for (int32_t id : visible) {
        const IndexEntry& e = RenderIndex::Entry(id);
        const Renderer& r = *e.renderer;
        if (r.forceRenderingOff || r.shadowCastingMode == ShadowCastingMode::Off)
            continue;
        if (!(sun->cullingMask & (1u << r.Object().Layer())))
            continue;
        if (!shadowSeen(e.bounds, r.Object().Layer(), lowest))
            continue;
        const GpuMesh& g = Upload(*e.mesh);
        // Neighbouring opaque sub-meshes are one index range: depth needs no material, only
        // whether faces turned away from the light cast too (two-sided casting or materials).
        const Matrix4x4* model = &e.transform->LocalToWorldMatrix();
        const bool twoSidedCaster = r.shadowCastingMode == ShadowCastingMode::TwoSided;
        uint32_t first = 0, count = 0;
        bool runTwoSided = false;
        // Goes one step past the last sub-mesh so that the final open run is flushed too. For
        // example, ranges 0..299 and 300..599, both opaque and alike in sidedness, become one item
        // of 600 indices; a transparent sub-mesh between others closes the run, as does a gap in
        // the indices.
        for (size_t s = 0; s <= g.indexCount.size(); ++s) {
            const bool end = s == g.indexCount.size();
            const Material* m = end ? nullptr : r.MaterialAt(s);
            const bool casts = !end && !(m && m->IsTransparent());
            const bool twoSided = twoSidedCaster || (m && m->doubleSided);
            if (casts && count > 0 && g.firstIndex[s] == first + count && twoSided == runTwoSided) {
                count += g.indexCount[s];
                continue;
            }
            if (count > 0)
                shadowItems.push_back({static_cast<uint64_t>(runTwoSided) << 63 |
                                           static_cast<uint64_t>(g.id) << 40 |
                                           static_cast<uint64_t>(count) << 20 | first,
                                       &g, first, count, model, &r, runTwoSided});
            // Starts a new run at this sub-mesh, or an empty one when it does not cast; a count of
            // 0 marks that no run is open.
            first = casts ? g.firstIndex[s] : 0;
            count = casts ? g.indexCount[s] : 0;
            runTwoSided = twoSided;
        }
    }
    // The key only brings equal ranges next to each other. The grouping below compares mesh, range
    // and sidedness themselves, so two different ranges with the same key still get separate
    // draws.
    std::sort(shadowItems.begin(), shadowItems.end(),
              [](const ShadowItem& a, const ShadowItem& b) { return a.key < b.key; });
    instances.clear();
    draws.clear();
    for (uint32_t i = 0; i < shadowItems.size();) {
        uint32_t j = i;
        const uint32_t first = static_cast<uint32_t>(instances.size());
        const ShadowItem& a = shadowItems[i];
        while (j < shadowItems.size() && shadowItems[j].mesh == a.mesh && shadowItems[j].first == a.first &&
               shadowItems[j].count == a.count && shadowItems[j].twoSided == a.twoSided)
            instances.push_back({*shadowItems[j++].model, Color::White(), Color{1, 1, 1, 0}});
        // Records items [i, j) and where their matrices start. Three items of one mesh followed by
        // one of another give {0, 3, 0} and {3, 4, 3}.
        draws.push_back({i, j, first});
        i = j;
    }

    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
    glViewport(0, 0, shadowSize, shadowSize);
    SetDepthWrite(true);
    glClear(GL_DEPTH_BUFFER_BIT);
    glUseProgram(depthProgram);
    state.program = depthProgram;
    // The light's matrix goes with the bend and position of the shadow camera, the same values the
    // light frustum was built from, so culling and drawing agree on where bent vertices lie.
    glUniformMatrix4fv(depthViewProj, 1, GL_FALSE, lightVP.m.data());
    glUniform4f(depthBend, bend.x, bend.y, bend.z, bend.w);
    glUniform3f(depthCameraPos, cp.x, cp.y, cp.z);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(ShadowSlopeOffset(sun->shadowBias), ShadowConstantOffset);
    SetBlend(0);
    // Sends the matrices of all draws at once; it must come before the loop, where each draw only
    // points at its own part of the buffer.
    UploadInstances();
    for (const Draw& d : draws) {
        const ShadowItem& item = shadowItems[d.begin];
        SetCull(!item.twoSided);
        BindGeometry(item.mesh->vao, d.firstInstance);
        // The offset is in bytes and indices are 32-bit, so a range starting at index 300 starts
        // at byte 1200.
        glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(item.count), GL_UNSIGNED_INT,
                                reinterpret_cast<void*>(static_cast<uintptr_t>(item.first) * 4),
                                static_cast<GLsizei>(d.end - d.begin));
        if (dumpAbove >= 0) {
            DumpDraw(item.twoSided ? "shadow2" : "shadow", item.mesh->mesh, nullptr, item.renderer,
                     d.end - d.begin, false);
        }
        ++stats.shadowDrawCalls;
    }
    // Left on, the offset would also push the colour passes' depth.
    glDisable(GL_POLYGON_OFFSET_FILL);
    // Clip space -1..1 to texture space 0..1.
    Matrix4x4 bias = Matrix4x4::Scale({0.5f, 0.5f, 0.5f});
    // Elements 12 to 14 are the translation of the column-major matrix, so together with the scale
    // each axis becomes 0.5 * v + 0.5: -1 goes to 0 and 1 to 1.
    bias.m[12] = bias.m[13] = bias.m[14] = 0.5f;
    shadowMatrix = bias * lightVP;
    shadowStrength = sun->shadowStrength;
    shadowActive = true;
}

// Sets what stays the same for all draws of one camera. It runs after the shadow pass, whose
// matrix, sun and strength it reads, and before DrawItems.
void GlBackend::SetCommonUniforms(const Camera& camera, const Matrix4x4& viewProj, Vector3 cameraPos) {
    const QualitySettings& q = QualityLevels::Current();
    glUseProgram(lit.id);
    // Keeps the tracked state in step with the direct glUseProgram call, so the draws that follow
    // do not switch needlessly or trust an old value.
    state.program = lit.id;
    glUniformMatrix4fv(lit.viewProj, 1, GL_FALSE, viewProj.m.data());
    glUniform3f(lit.cameraPos, cameraPos.x, cameraPos.y, cameraPos.z);
    const Vector4 bend = Shader::GetGlobalVector("_WorldBend");
    glUniform4f(lit.worldBend, bend.x, bend.y, bend.z, bend.w);
    const Vector4 rect = Shader::GetGlobalVector("_RectFogColor");
    glUniform4f(lit.rectFogColor, rect.x, rect.y, rect.z, rect.w);
    const float ai = RenderSettings::ambientIntensity;
    const Color sky = RenderSettings::ambientSkyColor * ai, eq = RenderSettings::ambientEquatorColor * ai,
                gr = RenderSettings::ambientGroundColor * ai;
    glUniform3f(lit.ambientSky, sky.r, sky.g, sky.b);
    glUniform3f(lit.ambientEquator, eq.r, eq.g, eq.b);
    glUniform3f(lit.ambientGround, gr.r, gr.g, gr.b);
    glUniform3f(lit.sunDirection, sunDirection.x, sunDirection.y, sunDirection.z);
    glUniform3f(lit.sunColor, sunColor.r, sunColor.g, sunColor.b);
    const Color fc = RenderSettings::fogColor;
    glUniform4f(lit.fog, RenderSettings::fogStartDistance, RenderSettings::fogEndDistance,
                RenderSettings::fog ? 1.0f : 0.0f, 0);
    glUniform3f(lit.fogColor, fc.r, fc.g, fc.b);
    glUniformMatrix4fv(lit.shadowMatrix, 1, GL_FALSE, shadowMatrix.m.data());
    // Strength, on flag, size of one texel in texture space and soft filtering flag. When no map
    // was drawn, the strength and matrix may be left over from an earlier frame, and the flag is
    // 0.
    glUniform4f(lit.shadowParams, shadowStrength, shadowActive ? 1.0f : 0.0f,
                shadowSize > 0 ? 1.0f / shadowSize : 0.0f, q.softShadows ? 1.0f : 0.0f);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowActive ? shadowTexture : noShadowTexture);
    // Back to unit 0, where the base map is sampled; a bind made while unit 1 is active would
    // replace the shadow map.
    glActiveTexture(GL_TEXTURE0);

    // Point and spot lights the camera sees (culling mask of the camera against the light's layer).
    float posRange[MaxLights * 4], col[MaxLights * 4], spot[MaxLights * 4], cone[MaxLights * 2];
    int n = 0;
    // Lights are taken in list order until the limit is reached, not by distance or brightness, so
    // those further down the list are the ones dropped.
    const int maxLights = std::clamp(q.maxAdditionalLights, 0, MaxLights);
    for (const Light* l : Light::All()) {
        if (n >= maxLights)
            break;
        if (l->type != LightType::Point && l->type != LightType::Spot)
            continue;
        if (&l->Object().GetScene() != &camera.Object().GetScene())
            continue;
        const Vector3 p = l->GetTransform().Position(), d = l->Direction();
        posRange[n * 4 + 0] = p.x;
        posRange[n * 4 + 1] = p.y;
        posRange[n * 4 + 2] = p.z;
        // A range of zero or less is raised to a small positive value, so the shader never
        // receives a zero range.
        posRange[n * 4 + 3] = std::max(l->range, 1e-3f);
        col[n * 4 + 0] = l->color.r * l->intensity;
        col[n * 4 + 1] = l->color.g * l->intensity;
        col[n * 4 + 2] = l->color.b * l->intensity;
        col[n * 4 + 3] = 1;
        spot[n * 4 + 0] = d.x;
        spot[n * 4 + 1] = d.y;
        spot[n * 4 + 2] = d.z;
        spot[n * 4 + 3] = l->type == LightType::Spot ? 1.0f : 0.0f;
        // Cosines of the half angles: a 60 degree spot gives cos 30, about 0.866. Point lights
        // fill these too, but their spot flag above is 0.
        cone[n * 2 + 0] = std::cos(l->spotAngle * 0.5f * Mathf::Deg2Rad);
        cone[n * 2 + 1] =
            std::cos(std::min(l->innerSpotAngle, l->spotAngle * 0.999f) * 0.5f * Mathf::Deg2Rad);
        ++n;
    }
    glUniform1i(lit.lightCount, n);
    // The count is sent even when it is 0, which is what switches off the lights of a previous
    // camera; the arrays then need no update.
    if (n > 0) {
        glUniform4fv(lit.lightPosRange, n, posRange);
        glUniform4fv(lit.lightColor, n, col);
        glUniform4fv(lit.lightSpot, n, spot);
        glUniform2fv(lit.lightCone, n, cone);
    }
}

// Clears the camera's part of the target, collects what it sees, uploads dynamic geometry and
// draws. The items and dynamic lists are shared members, so each camera must finish its draws
// before the next one collects.
void GlBackend::RenderCamera(Scene& scene, const Camera& camera, int targetW, int targetH, uint32_t fbo,
                             RenderStats& stats) {
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    const Rect vr = camera.rect;
    // The rect is a fraction of the target, measured from GL's lower left corner: x 0.5 and width
    // 0.5 on 1280 pixels give 640 and 640. Width and height stay at least 1, which also keeps the
    // aspect division below valid.
    const int vx = static_cast<int>(vr.x * targetW), vy = static_cast<int>(vr.y * targetH);
    const int vw = std::max(1, static_cast<int>(vr.width * targetW)),
              vh = std::max(1, static_cast<int>(vr.height * targetH));
    glViewport(vx, vy, vw, vh);
    // glClear ignores the viewport, so without the scissor a camera covering part of the target
    // would wipe what other cameras drew beside it.
    glEnable(GL_SCISSOR_TEST);
    glScissor(vx, vy, vw, vh);
    GLbitfield clear = 0;
    // A skybox camera is cleared to its background colour, just like a solid one. The remaining
    // flags keep the colours already there, so a later camera can draw on top.
    if (camera.clearFlags == CameraClearFlags::SolidColor || camera.clearFlags == CameraClearFlags::Skybox) {
        const Color c = camera.backgroundColor;
        glClearColor(c.r, c.g, c.b, c.a);
        clear |= GL_COLOR_BUFFER_BIT;
    }
    if (camera.clearFlags != CameraClearFlags::Nothing)
        clear |= GL_DEPTH_BUFFER_BIT;
    SetDepthWrite(true);
    if (clear)
        glClear(clear);
    glDisable(GL_SCISSOR_TEST);

    const Vector3 cameraPos = camera.GetTransform().Position();
    // The camera's aspect follows the viewport it really draws into.
    const float aspect = static_cast<float>(vw) / static_cast<float>(vh);
    const Matrix4x4 viewProj = ProjectionFor(camera, aspect) * camera.WorldToCameraMatrix();
    const Frustum frustum =
        Frustum::FromViewProjection(viewProj, Shader::GetGlobalVector("_WorldBend"), cameraPos);
    CollectItems(scene, camera, frustum, cameraPos);
    // Comes after the clear, so a camera that sees nothing still shows its background.
    if (items.empty())
        return;
    if (!dynamicVertices.empty()) {
        glBindBuffer(GL_ARRAY_BUFFER, dynamicVbo);
        const size_t vbytes = dynamicVertices.size() * sizeof(Vertex), ibytes = dynamicIndices.size() * 4;
        // Grows to twice the need and never shrinks here: 100 KB of vertices allocate 200 KB, and
        // later frames up to that size only copy data.
        if (vbytes > dynamicVboCapacity) {
            dynamicVboCapacity = vbytes * 2;
            glBufferData(GL_ARRAY_BUFFER, dynamicVboCapacity, nullptr, GL_STREAM_DRAW);
        }
        glBufferSubData(GL_ARRAY_BUFFER, 0, vbytes, dynamicVertices.data());
        // The element buffer binding belongs to the bound vertex array, so this one must be
        // current first; otherwise the bind below would change the index buffer of some other
        // mesh.
        glBindVertexArray(dynamicVao);
        state.vao = dynamicVao;
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, dynamicIbo);
        if (ibytes > dynamicIboCapacity) {
            dynamicIboCapacity = ibytes * 2;
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, dynamicIboCapacity, nullptr, GL_STREAM_DRAW);
        }
        glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, ibytes, dynamicIndices.data());
    }
    SetCommonUniforms(camera, viewProj, cameraPos);
    glActiveTexture(GL_TEXTURE0);
    DrawItems(stats);
    // Returns blending and depth writes to the opaque defaults after transparent items, so the
    // next camera starts from a known state and its depth clear takes effect.
    SetBlend(0);
    SetDepthWrite(true);
    glBindVertexArray(0);
    // Tracked along with the unbind; a stale name here could make a later draw skip binding its
    // vertex array.
    state.vao = 0;
}

}  // namespace Engine
