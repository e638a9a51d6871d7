#include "engine/render/gl_backend.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/render/camera.h"
#include "engine/render/gl_shaders.h"
#include "engine/render/light.h"
#include "engine/render/line_renderer.h"
#include "engine/render/material.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_settings.h"
#include "engine/render/render_texture.h"
#include "engine/render/renderer.h"
#include "engine/render/shader_globals.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_mesh_hook.h"
#include "engine/render/trail_renderer.h"

namespace Engine {

namespace {

constexpr int MaxLights = 8;

uint32_t Compile(GLenum type, const char* body, std::string& error) {
    const bool es = epoxy_is_desktop_gl() == 0;
    const char* header =
        es ? "#version 300 es\nprecision highp float;\nprecision highp int;\n" : "#version 330 core\n";
    const char* sources[2] = {header, body};
    const GLuint s = glCreateShader(type);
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

bool IsUnlit(const Material& m) {
    return m.shader == "Unlit" || m.shader == "Particles" || m.shader == "Sprite";
}

// Frustum planes (a, b, c, d with inside a*x + b*y + c*z + d >= 0) from a view-projection.
void FrustumPlanes(const Matrix4x4& vp, Vector4 planes[6]) {
    auto row = [&](int r) { return Vector4{vp.At(r, 0), vp.At(r, 1), vp.At(r, 2), vp.At(r, 3)}; };
    const Vector4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    planes[0] = r3 + r0;
    planes[1] = r3 - r0;
    planes[2] = r3 + r1;
    planes[3] = r3 - r1;
    planes[4] = r3 + r2;
    planes[5] = r3 - r2;
}

bool SphereVisible(const Vector4 planes[6], Vector3 c, float radius) {
    for (int i = 0; i < 6; ++i) {
        const Vector4& p = planes[i];
        const float len = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
        if ((p.x * c.x + p.y * c.y + p.z * c.z + p.w) / len < -radius)
            return false;
    }
    return true;
}

// The bend moves a sphere by bend * d^2 (d: horizontal distance of its centre from the camera)
// and stretches it by at most |bend| * (2 d r + r^2) across its radius.
bool BentSphereVisible(const Vector4 planes[6], Vector3 c, float r, Vector4 bend, Vector3 cameraPos) {
    const Vector3 b{bend.x, bend.y, bend.z};
    const float k = b.Magnitude();
    if (k == 0.0f)
        return SphereVisible(planes, c, r);
    const float dx = c.x - cameraPos.x, dz = c.z - cameraPos.z;
    const float d2 = dx * dx + dz * dz, d = std::sqrt(d2);
    return SphereVisible(planes, c + b * d2, r + k * (2.0f * d * r + r * r));
}

Matrix4x4 NormalMatrix(const Matrix4x4& model) {
    return model.Inverse().Transposed();
}

void UploadNormalMatrix(int location, const Matrix4x4& model) {
    const Matrix4x4 n = NormalMatrix(model);
    const float m3[9] = {n.m[0], n.m[1], n.m[2], n.m[4], n.m[5], n.m[6], n.m[8], n.m[9], n.m[10]};
    glUniformMatrix3fv(location, 1, GL_FALSE, m3);
}

}  // namespace

GlBackend::GlBackend() = default;

GlBackend::~GlBackend() {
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
    if (!lit.id || !depthProgram || !overlayProgram)
        return false;
    auto u = [&](const char* name) { return glGetUniformLocation(lit.id, name); };
    lit.model = u("uModel");
    lit.normalMatrix = u("uNormalMatrix");
    lit.viewProj = u("uViewProj");
    lit.shadowMatrix = u("uShadowMatrix");
    lit.baseMapST = u("_BaseMap_ST");
    lit.worldBend = u("_WorldBend");
    lit.cameraPos = u("uCameraPos");
    lit.baseColor = u("_BaseColor");
    lit.finalColor = u("_FinalColor");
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
    glUseProgram(lit.id);
    glUniform1i(lit.baseMap, 0);
    glUniform1i(lit.shadowMap, 1);
    depthModel = glGetUniformLocation(depthProgram, "uModel");
    depthViewProj = glGetUniformLocation(depthProgram, "uViewProj");
    depthBend = glGetUniformLocation(depthProgram, "_WorldBend");
    depthCameraPos = glGetUniformLocation(depthProgram, "uCameraPos");
    overlayScreen = glGetUniformLocation(overlayProgram, "uScreen");
    overlayMode = glGetUniformLocation(overlayProgram, "uMode");
    overlayTexture = glGetUniformLocation(overlayProgram, "uTexture");
    glUseProgram(overlayProgram);
    glUniform1i(overlayTexture, 0);

    glGenVertexArrays(1, &overlayVao);
    glGenBuffers(1, &overlayVbo);
    glGenBuffers(1, &overlayIbo);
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
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex2D),
                          reinterpret_cast<void*>(offsetof(Vertex2D, color)));

    glGenVertexArrays(1, &dynamicVao);
    glGenBuffers(1, &dynamicVbo);
    glGenBuffers(1, &dynamicIbo);
    glBindVertexArray(dynamicVao);
    glBindBuffer(GL_ARRAY_BUFFER, dynamicVbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, dynamicIbo);
    GlSetupVertexLayout();
    glBindVertexArray(0);

    glGenTextures(1, &whiteTexture);
    glBindTexture(GL_TEXTURE_2D, whiteTexture);
    const uint32_t white = 0xFFFFFFFFu;
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, &white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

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
            const float dx = (x + 0.5f) / 16.0f - 1.0f, dy = (y + 0.5f) / 16.0f - 1.0f;
            const float a = Mathf::Clamp01(1.0f - std::sqrt(dx * dx + dy * dy));
            particleTexture->SetPixel(x, y, {1, 1, 1, a * a * (3 - 2 * a)});
        }
    defaultParticleMaterial->SetTexture("_BaseMap", particleTexture.get());

    // Dynamic geometry grows to its high-water mark once, then stays.
    items.reserve(1024);
    dynamicVertices.reserve(4096);
    dynamicIndices.reserve(8192);
    cameras.reserve(8);
    dynamicModels.reserve(256);
    Log::Info("render: GL ", reinterpret_cast<const char*>(glGetString(GL_VERSION)), " on ",
              reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    return true;
}

void GlBackend::RenderFrame(Scene& scene, const DrawList2D* overlay, int width, int height,
                            RenderStats& stats) {
    if (++frameIndex % 300 == 0)
        SweepCaches();
    const QualitySettings& q = QualityLevels::Current();
    frameWidth = width;
    frameHeight = height;
    const float scale = std::clamp(q.renderScale, 0.1f, 2.0f);
    const int sw = std::max(1, static_cast<int>(width * scale)),
              sh = std::max(1, static_cast<int>(height * scale));
    const int samples = q.msaaSamples > 1 ? q.msaaSamples : 0;
    EnsureTarget(finalTarget, width, height, 0, true);
    const bool separateScene = samples > 0 || sw != width || sh != height;
    if (separateScene)
        EnsureTarget(sceneTarget, sw, sh, samples, false);
    const uint32_t sceneFbo = separateScene ? sceneTarget.fbo : finalTarget.fbo;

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
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);

    shadowActive = false;
    const Camera* shadowCamera = nullptr;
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
        glBlitFramebuffer(0, 0, sw, sh, 0, 0, width, height, GL_COLOR_BUFFER_BIT,
                          sw == width && sh == height ? GL_NEAREST : GL_LINEAR);
    }
    if (overlay && !overlay->commands.empty())
        DrawOverlay(*overlay, width, height, stats);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GlBackend::RenderShadowMap(Scene& scene, const Camera& main, RenderStats& stats) {
    const QualitySettings& q = QualityLevels::Current();
    const Light* sun = nullptr;
    for (const Light* l : Light::All())
        if (&l->Object().GetScene() == &scene && l->type == LightType::Directional) {
            if (!sun || (sun->shadows == LightShadows::None && l->shadows != LightShadows::None))
                sun = l;
        }
    sunColor = Color::Black();
    sunDirection = {0, 1, 0};
    if (!sun)
        return;
    sunDirection = -sun->Direction();
    sunColor = sun->color * sun->intensity;
    if (!q.shadows || sun->shadows == LightShadows::None)
        return;
    const int size = sun->shadowResolution > 0 ? sun->shadowResolution : q.shadowResolution;
    EnsureShadowMap(std::clamp(size, 128, 4096));

    // An orthographic box around the part of the view that shadows matter in.
    const Transform& ct = main.GetTransform();
    const float radius = q.shadowDistance * 0.5f;
    Vector3 center = ct.Position() + ct.Forward() * radius;
    const Quaternion rot = sun->GetTransform().Rotation();
    Matrix4x4 lightView = Matrix4x4::TRS({}, rot, Vector3::One()).Inverse();
    // Snap the centre to shadow texels so the edges do not shimmer as the camera moves.
    Vector3 lc = lightView.MultiplyPoint3x4(center);
    const float texel = 2.0f * radius / shadowSize;
    lc.x = std::floor(lc.x / texel) * texel;
    lc.y = std::floor(lc.y / texel) * texel;
    const Matrix4x4 proj = Matrix4x4::Orthographic(lc.x - radius, lc.x + radius, lc.y - radius, lc.y + radius,
                                                   lc.z - radius * 4.0f, lc.z + radius * 2.0f);
    const Matrix4x4 lightVP = proj * lightView;

    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
    glViewport(0, 0, shadowSize, shadowSize);
    glClear(GL_DEPTH_BUFFER_BIT);
    glUseProgram(depthProgram);
    glUniformMatrix4fv(depthViewProj, 1, GL_FALSE, lightVP.m.data());
    const Vector4 bend = Shader::GetGlobalVector("_WorldBend");
    glUniform4f(depthBend, bend.x, bend.y, bend.z, bend.w);
    const Vector3 cp = ct.Position();
    glUniform3f(depthCameraPos, cp.x, cp.y, cp.z);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f + sun->shadowBias * 20.0f, 4.0f);
    glDisable(GL_CULL_FACE);
    Vector4 planes[6];
    FrustumPlanes(lightVP, planes);
    for (const Renderer* r : Renderer::All()) {
        if (&r->Object().GetScene() != &scene || r->forceRenderingOff)
            continue;
        if (r->shadowCastingMode == ShadowCastingMode::Off)
            continue;
        if (!(sun->cullingMask & (1u << r->Object().Layer())))
            continue;
        const auto* mr = dynamic_cast<const MeshRenderer*>(r);
        if (!mr)
            continue;
        const MeshFilter* f = mr->GetComponent<MeshFilter>();
        if (!f || !f->sharedMesh || f->sharedMesh->vertices.empty())
            continue;
        const Bounds b = mr->WorldBounds();
        if (!BentSphereVisible(planes, b.center, b.extents.Magnitude(), bend, cp))
            continue;
        const GpuMesh& g = Upload(*f->sharedMesh);
        const Matrix4x4& model = mr->GetTransform().LocalToWorldMatrix();
        glUniformMatrix4fv(depthModel, 1, GL_FALSE, model.m.data());
        glBindVertexArray(g.vao);
        for (size_t s = 0; s < g.indexCount.size(); ++s) {
            const Material* m = mr->MaterialAt(s);
            if (m && m->IsTransparent())
                continue;
            glDrawElements(GL_TRIANGLES, g.indexCount[s], GL_UNSIGNED_INT,
                           reinterpret_cast<void*>(static_cast<uintptr_t>(g.firstIndex[s]) * 4));
            ++stats.shadowDrawCalls;
        }
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    // Clip space -1..1 to texture space 0..1.
    Matrix4x4 bias = Matrix4x4::Scale({0.5f, 0.5f, 0.5f});
    bias.m[12] = bias.m[13] = bias.m[14] = 0.5f;
    shadowMatrix = bias * lightVP;
    shadowStrength = sun->shadowStrength;
    shadowActive = true;
}

void GlBackend::SetCommonUniforms(const Camera& camera, const Matrix4x4& viewProj, Vector3 cameraPos) {
    const QualitySettings& q = QualityLevels::Current();
    glUseProgram(lit.id);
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
    glUniform4f(lit.shadowParams, shadowStrength, shadowActive ? 1.0f : 0.0f,
                shadowSize > 0 ? 1.0f / shadowSize : 0.0f, q.softShadows ? 1.0f : 0.0f);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowActive ? shadowTexture : 0);
    glActiveTexture(GL_TEXTURE0);

    // Point and spot lights the camera sees (culling mask of the camera against the light's layer).
    float posRange[MaxLights * 4], col[MaxLights * 4], spot[MaxLights * 4], cone[MaxLights * 2];
    int n = 0;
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
        posRange[n * 4 + 3] = std::max(l->range, 1e-3f);
        col[n * 4 + 0] = l->color.r * l->intensity;
        col[n * 4 + 1] = l->color.g * l->intensity;
        col[n * 4 + 2] = l->color.b * l->intensity;
        col[n * 4 + 3] = 1;
        spot[n * 4 + 0] = d.x;
        spot[n * 4 + 1] = d.y;
        spot[n * 4 + 2] = d.z;
        spot[n * 4 + 3] = l->type == LightType::Spot ? 1.0f : 0.0f;
        cone[n * 2 + 0] = std::cos(l->spotAngle * 0.5f * Mathf::Deg2Rad);
        cone[n * 2 + 1] =
            std::cos(std::min(l->innerSpotAngle, l->spotAngle * 0.999f) * 0.5f * Mathf::Deg2Rad);
        ++n;
    }
    glUniform1i(lit.lightCount, n);
    if (n > 0) {
        glUniform4fv(lit.lightPosRange, n, posRange);
        glUniform4fv(lit.lightColor, n, col);
        glUniform4fv(lit.lightSpot, n, spot);
        glUniform2fv(lit.lightCone, n, cone);
    }
}

void GlBackend::CollectItems(Scene& scene, const Camera& camera, const Matrix4x4& viewProj,
                             Vector3 cameraPos) {
    items.clear();
    dynamicVertices.clear();
    dynamicIndices.clear();
    Vector4 planes[6];
    FrustumPlanes(viewProj, planes);
    const Vector4 bend = Shader::GetGlobalVector("_WorldBend");
    static const Matrix4x4 identity;
    for (const Renderer* r : Renderer::All()) {
        if (&r->Object().GetScene() != &scene || r->forceRenderingOff)
            continue;
        if (!(camera.cullingMask & (1u << r->Object().Layer())))
            continue;
        if (r->shadowCastingMode == ShadowCastingMode::ShadowsOnly)
            continue;
        if (!QualityLevels::Current().particles && dynamic_cast<const ParticleSystemRenderer*>(r))
            continue;
        if (const auto* mr = dynamic_cast<const MeshRenderer*>(r)) {
            const MeshFilter* f = mr->GetComponent<MeshFilter>();
            if (!f || !f->sharedMesh || f->sharedMesh->vertices.empty())
                continue;
            const Bounds b = mr->WorldBounds();
            if (!BentSphereVisible(planes, b.center, b.extents.Magnitude(), bend, cameraPos))
                continue;
            const GpuMesh& g = Upload(*f->sharedMesh);
            const float dist = (b.center - cameraPos).SqrMagnitude();
            for (size_t s = 0; s < g.indexCount.size(); ++s) {
                const Material* m = mr->MaterialAt(s);
                if (!m)
                    m = defaultMaterial;
                const uint64_t key = (static_cast<uint64_t>(m->renderQueue) << 48) ^
                                     (reinterpret_cast<uintptr_t>(m) & 0xFFFFFFFFFFFFull);
                items.push_back({r, m, &g, g.firstIndex[s], g.indexCount[s],
                                 &mr->GetTransform().LocalToWorldMatrix(), dist, key, nullptr});
            }
            continue;
        }
        const uint32_t first = static_cast<uint32_t>(dynamicIndices.size());
        BuildDynamic(*r, camera, cameraPos);
        const uint32_t count = static_cast<uint32_t>(dynamicIndices.size()) - first;
        if (count == 0)
            continue;
        const bool particles = dynamic_cast<const ParticleSystemRenderer*>(r) != nullptr;
        const auto* sprite = dynamic_cast<const SpriteRenderer*>(r);
        const Material* m = r->SharedMaterial();
        if (!m)
            m = TextMeshDefaultMaterial(*r);
        if (!m)
            m = particles ? defaultParticleMaterial : defaultSpriteMaterial;
        const float dist = (r->GetTransform().Position() - cameraPos).SqrMagnitude();
        items.push_back({r, m, nullptr, first, count, &identity, dist,
                         static_cast<uint64_t>(m->renderQueue) << 48,
                         sprite && sprite->sprite ? sprite->sprite->texture : nullptr});
    }
    // Opaque front to back by material (fewer state changes), transparent back to front.
    std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        const bool ta = a.material->IsTransparent(), tb = b.material->IsTransparent();
        if (ta != tb)
            return !ta;
        if (ta) {
            if (a.material->renderQueue != b.material->renderQueue)
                return a.material->renderQueue < b.material->renderQueue;
            return a.distance > b.distance;
        }
        if (a.key != b.key)
            return a.key < b.key;
        return a.distance < b.distance;
    });
}

void GlBackend::ApplyMaterial(const Material& m, const Renderer* r, int slot, bool cullFaces,
                              const Texture* mainTexture) {
    const PropertySet* layers[3] = {&m, r && r->HasPropertyBlock() ? &r->PropertyBlock() : nullptr,
                                    r ? r->SlotPropertyBlock(static_cast<size_t>(slot)) : nullptr};
    Color base = Color::White(), final{1, 1, 1, 0};
    Vector4 st{1, 1, 0, 0};
    const Texture* baseMap = nullptr;
    for (const PropertySet* p : layers) {
        if (!p)
            continue;
        if (const MaterialProperty* x = p->Find("_BaseColor"))
            base = {x->value.x, x->value.y, x->value.z, x->value.w};
        else if (const MaterialProperty* c = p->Find("_Color"))
            base = {c->value.x, c->value.y, c->value.z, c->value.w};
        if (const MaterialProperty* x = p->Find("_FinalColor"))
            final = {x->value.x, x->value.y, x->value.z, x->value.w};
        if (const MaterialProperty* x = p->Find("_BaseMap"))
            baseMap = x->texture;
        else if (const MaterialProperty* x2 = p->Find("_MainTex"))
            baseMap = x2->texture;
        if (const MaterialProperty* x = p->Find("_BaseMap_ST"))
            st = x->value;
    }
    if (mainTexture)
        baseMap = mainTexture;  // a sprite's own texture
    glUniform4f(lit.baseColor, base.r, base.g, base.b, base.a);
    glUniform4f(lit.finalColor, final.r, final.g, final.b, final.a);
    glUniform4f(lit.baseMapST, st.x, st.y, st.z, st.w);
    glUniform1i(lit.hasBaseMap, baseMap ? 1 : 0);
    glBindTexture(GL_TEXTURE_2D, TextureId(baseMap));
    glUniform1i(lit.lit, IsUnlit(m) ? 0 : 1);
    glUniform1i(lit.receiveShadows, r && r->receiveShadows ? 1 : 0);
    if (m.IsTransparent()) {
        glEnable(GL_BLEND);
        if (m.blend == BlendMode::Additive)
            glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        else
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
    } else {
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
    }
    if (m.doubleSided || !cullFaces)
        glDisable(GL_CULL_FACE);
    else
        glEnable(GL_CULL_FACE);
}

void GlBackend::RenderCamera(Scene& scene, const Camera& camera, int targetW, int targetH, uint32_t fbo,
                             RenderStats& stats) {
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    const Rect vr = camera.rect;
    const int vx = static_cast<int>(vr.x * targetW), vy = static_cast<int>(vr.y * targetH);
    const int vw = std::max(1, static_cast<int>(vr.width * targetW)),
              vh = std::max(1, static_cast<int>(vr.height * targetH));
    glViewport(vx, vy, vw, vh);
    glEnable(GL_SCISSOR_TEST);
    glScissor(vx, vy, vw, vh);
    GLbitfield clear = 0;
    if (camera.clearFlags == CameraClearFlags::SolidColor || camera.clearFlags == CameraClearFlags::Skybox) {
        const Color c = camera.backgroundColor;
        glClearColor(c.r, c.g, c.b, c.a);
        clear |= GL_COLOR_BUFFER_BIT;
    }
    if (camera.clearFlags != CameraClearFlags::Nothing)
        clear |= GL_DEPTH_BUFFER_BIT;
    glDepthMask(GL_TRUE);
    if (clear)
        glClear(clear);
    glDisable(GL_SCISSOR_TEST);

    const Vector3 cameraPos = camera.GetTransform().Position();
    // The camera's aspect follows the viewport it really draws into.
    Matrix4x4 proj;
    const float aspect = static_cast<float>(vw) / static_cast<float>(vh);
    if (camera.orthographic) {
        const float h = camera.orthographicSize, w = h * aspect;
        proj = Matrix4x4::Orthographic(-w, w, -h, h, camera.nearClipPlane, camera.farClipPlane);
    } else {
        proj = Matrix4x4::Perspective(camera.fieldOfView, aspect, camera.nearClipPlane, camera.farClipPlane);
    }
    const Matrix4x4 viewProj = proj * camera.WorldToCameraMatrix();
    CollectItems(scene, camera, viewProj, cameraPos);
    if (items.empty())
        return;
    if (!dynamicVertices.empty()) {
        glBindBuffer(GL_ARRAY_BUFFER, dynamicVbo);
        const size_t vbytes = dynamicVertices.size() * sizeof(Vertex), ibytes = dynamicIndices.size() * 4;
        if (vbytes > dynamicVboCapacity) {
            dynamicVboCapacity = vbytes * 2;
            glBufferData(GL_ARRAY_BUFFER, dynamicVboCapacity, nullptr, GL_STREAM_DRAW);
        }
        glBufferSubData(GL_ARRAY_BUFFER, 0, vbytes, dynamicVertices.data());
        glBindVertexArray(dynamicVao);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, dynamicIbo);
        if (ibytes > dynamicIboCapacity) {
            dynamicIboCapacity = ibytes * 2;
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, dynamicIboCapacity, nullptr, GL_STREAM_DRAW);
        }
        glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, ibytes, dynamicIndices.data());
        glBindVertexArray(0);
    }
    SetCommonUniforms(camera, viewProj, cameraPos);
    glActiveTexture(GL_TEXTURE0);
    for (const Item& item : items) DrawItem(item, stats);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}

void GlBackend::DrawItem(const Item& item, RenderStats& stats) {
    int slot = 0;
    if (item.mesh) {
        for (size_t s = 0; s < item.mesh->firstIndex.size(); ++s)
            if (item.mesh->firstIndex[s] == item.first)
                slot = static_cast<int>(s);
    }
    // Ribbons and billboards are seen from both sides.
    ApplyMaterial(*item.material, item.renderer, slot, item.mesh != nullptr, item.texture);
    glUniformMatrix4fv(lit.model, 1, GL_FALSE, item.model->m.data());
    UploadNormalMatrix(lit.normalMatrix, *item.model);
    glBindVertexArray(item.mesh ? item.mesh->vao : dynamicVao);
    glDrawElements(GL_TRIANGLES, item.count, GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(static_cast<uintptr_t>(item.first) * 4));
    ++stats.drawCalls;
    stats.triangles += item.count / 3;
}

}  // namespace Engine
