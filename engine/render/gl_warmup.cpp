// Drivers compile a program again for combinations of state it meets (blending and depth writes,
// the sampler mode of each texture, multisampling), and some of those compiles take a large part
// of a second; meeting one mid-run stalls that frame. Each combination the passes use is drawn
// once into a tiny target ahead of time: at start-up opaque and alpha blending with the engine's
// own texture mode at the current quality level's sample count, in Preload the blend modes of the
// scene's materials with the sampler modes of its textures, and when a quality level with another
// sample count is chosen, all of those again for it before its first frame draws.
#include <epoxy/gl.h>

#include <algorithm>

#include "engine/render/gl_backend.h"
#include "engine/render/light.h"
#include "engine/render/render_settings.h"

namespace Engine {

namespace {

// Sampler mode bits, as TextureId sets them up.
constexpr uint32_t ModePoint = 1, ModeRepeat = 2, ModeMipmaps = 4;

void ApplySamplerMode(uint32_t mode) {
    const bool point = mode & ModePoint, mip = mode & ModeMipmaps;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    mip ? (point ? GL_NEAREST_MIPMAP_NEAREST : GL_LINEAR_MIPMAP_LINEAR)
                        : (point ? GL_NEAREST : GL_LINEAR));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, point ? GL_NEAREST : GL_LINEAR);
    const GLint wrap = (mode & ModeRepeat) ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
}

}  // namespace

uint32_t GlBackend::SamplerModeOf(const Texture& t) {
    return (t.filter == FilterMode::Bilinear ? 0 : ModePoint) |
           (t.wrap == WrapMode::Repeat ? ModeRepeat : 0) | (t.mipmaps ? ModeMipmaps : 0);
}

bool GlBackend::WarmUpShaders(std::string& error) {
    for (int i = 0; i < 16 && glGetError() != GL_NO_ERROR; ++i) {
    }  // what earlier set-up left behind is not ours to report
    // Bilinear and clamped: the white texture's mode, and the default of every loaded texture;
    // opaque and alpha blending (particles, sprites, text).
    sceneVariants = VariantBit(0, 0) | VariantBit(0, 1);
    WarmVariants(QualityLevels::Current().msaaSamples, sceneVariants);

    // The depth program into a depth-only target with polygon offset, as the shadow pass draws.
    EnsureShadowMap(128);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
    glViewport(0, 0, shadowSize, shadowSize);
    glUseProgram(depthProgram);
    const Matrix4x4 identity;
    glUniformMatrix4fv(depthViewProj, 1, GL_FALSE, identity.m.data());
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(ShadowSlopeOffset(Light::defaultShadowBias), ShadowConstantOffset);
    state = DrawState{};
    SetBlend(0);
    SetDepthWrite(true);
    SetCull(false);
    glBindVertexArray(dynamicVao);
    state.vao = dynamicVao;
    BindGeometry(dynamicVao, 0);
    glDrawElementsInstanced(GL_TRIANGLES, 3, GL_UNSIGNED_INT, nullptr, 1);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindVertexArray(0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glFinish();  // the compiles happen now, not in the first frame
    state = DrawState{};
    if (glGetError() != GL_NO_ERROR) {
        error = "GL failed while compiling the shader variants";
        return false;
    }
    return true;
}

uint32_t GlBackend::VariantBit(uint32_t samplerMode, int blend) {
    return 1u << (samplerMode * 3 + static_cast<uint32_t>(blend));
}

void GlBackend::WarmVariants(int samples, uint32_t variants) {
    if (maxSamples < 0) {
        GLint n = 0;
        glGetIntegerv(GL_MAX_SAMPLES, &n);
        maxSamples = n;
    }
    samples = samples > 1 ? std::min(samples, maxSamples) : 0;
    WarmedModes* slot = nullptr;
    for (WarmedModes& w : warmed)
        if (w.samples == samples || w.samples < 0) {
            slot = &w;
            break;
        }
    if (!slot)
        return;
    slot->samples = samples;
    variants &= ~slot->variants;
    if (!variants)
        return;
    slot->variants |= variants;

    constexpr int size = 4;
    Target target;
    EnsureTarget(target, size, size, samples, samples == 0);
    glViewport(0, 0, size, size);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glFrontFace(GL_CW);
    state = DrawState{};

    // One triangle, through the same vertex layout and instance path as every draw.
    const Vertex triangle[3] = {{{-1, -1, 0.5f}, {0, 0, -1}, {0, 0}, 0xFFFFFFFFu},
                                {{-1, 3, 0.5f}, {0, 0, -1}, {0, 2}, 0xFFFFFFFFu},
                                {{3, -1, 0.5f}, {0, 0, -1}, {2, 0}, 0xFFFFFFFFu}};
    const uint32_t indices[3] = {0, 1, 2};
    glBindVertexArray(dynamicVao);
    state.vao = dynamicVao;
    glBindBuffer(GL_ARRAY_BUFFER, dynamicVbo);
    glBufferData(GL_ARRAY_BUFFER, sizeof triangle, triangle, GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, dynamicIbo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof indices, indices, GL_STREAM_DRAW);
    dynamicVboCapacity = sizeof triangle;
    dynamicIboCapacity = sizeof indices;
    instances.assign(1, Instance{Matrix4x4::Identity(), Color::White(), Color{1, 1, 1, 0}});
    UploadInstances();

    uint32_t texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    const uint32_t pixels[4] = {0xFFFFFFFFu, 0xFF808080u, 0xFF808080u, 0xFFFFFFFFu};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    bool mipmapped = false;
    for (uint32_t mode = ModeMipmaps; mode < 8; ++mode) mipmapped |= (variants & (7u << (mode * 3))) != 0;
    if (mipmapped)  // only then: making the levels runs a program of its own
        glGenerateMipmap(GL_TEXTURE_2D);

    // The lit program: each blend mode (with its depth writes) with the shadow map bound.
    const Matrix4x4 identity;
    glUseProgram(lit.id);
    state.program = lit.id;
    glUniformMatrix4fv(lit.viewProj, 1, GL_FALSE, identity.m.data());
    glUniform4f(lit.shadowParams, 1, 1, 0.25f, 1);
    glUniform1i(lit.hasBaseMap, 1);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, noShadowTexture);
    glActiveTexture(GL_TEXTURE0);
    BindGeometry(dynamicVao, 0);
    for (uint32_t mode = 0; mode < 8; ++mode) {
        if (!(variants & (7u << (mode * 3))))
            continue;
        ApplySamplerMode(mode);
        for (int blend = 0; blend < 3; ++blend)
            for (int cull = 0; cull < 2; ++cull) {
                if (!(variants & VariantBit(mode, blend)))
                    continue;
                SetBlend(blend);
                SetDepthWrite(blend == 0);
                SetCull(cull != 0);
                glDrawElementsInstanced(GL_TRIANGLES, 3, GL_UNSIGNED_INT, nullptr, 1);
            }
    }
    // The overlay: alpha blending, plain colour and textured.
    glDisable(GL_DEPTH_TEST);
    SetCull(false);
    SetBlend(1);
    glUseProgram(overlayProgram);
    state.program = overlayProgram;
    glUniform2f(overlayScreen, static_cast<float>(size), static_cast<float>(size));
    glBindVertexArray(overlayVao);
    state.vao = overlayVao;
    const Vertex2D quad[3] = {
        {{0, 0}, {0, 0}, 0xFFFFFFFFu}, {{0, 8}, {0, 1}, 0xFFFFFFFFu}, {{8, 0}, {1, 0}, 0xFFFFFFFFu}};
    glBindBuffer(GL_ARRAY_BUFFER, overlayVbo);
    glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof indices, indices, GL_STREAM_DRAW);
    overlayVboCapacity = sizeof quad;
    overlayIboCapacity = sizeof indices;
    for (uint32_t mode = 0; mode < 8; ++mode) {
        if (!(variants & VariantBit(mode, 1)))
            continue;
        ApplySamplerMode(mode);
        for (int m = 0; m < 3; ++m) {
            glUniform1i(overlayMode, m);
            glDrawElements(GL_TRIANGLES, 3, GL_UNSIGNED_INT, nullptr);
        }
    }
    glEnable(GL_DEPTH_TEST);
    glDeleteTextures(1, &texture);
    glDeleteFramebuffers(1, &target.fbo);
    if (samples == 0)
        glDeleteTextures(1, &target.color);
    else
        glDeleteRenderbuffers(1, &target.color);
    glDeleteRenderbuffers(1, &target.depth);
    glBindVertexArray(0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    state = DrawState{};
}

}  // namespace Engine
