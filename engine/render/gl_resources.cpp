// GPU copies of meshes and textures, frame and shadow targets, read-back.
#include "engine/render/gl_backend.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstdio>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/render/material.h"
#include "engine/render/render_index.h"
#include "engine/render/render_settings.h"
#include "engine/render/render_texture.h"
#include "engine/render/renderer.h"

namespace Engine {

// Creates GPU copies of meshes and textures on demand, along with the framebuffers that are drawn
// to and read back. A copy is looked up by asset address, reused while the asset is unchanged and
// stamped with the frame that used it; idle, unpinned copies are later freed, and a released
// asset's entry is dropped at once. Pinned assets are queued and uploaded ahead of their first
// draw. Much of this binds GL objects outside the draw path, so the cached vertex array and
// texture names must be corrected whenever a binding changes or a name is deleted.
void GlSetupVertexLayout() {
    using V = GlBackend::Vertex;
    // Columns of the model matrix, one step per instance; pointed at the instance buffer per draw.
    for (int c = 4; c < 10; ++c) {
        // Locations 4 to 7 take the matrix columns, and 8 and 9 the base and final colours. They
        // get no pointer here; BindGeometry sets it before each draw.
        glEnableVertexAttribArray(c);
        glVertexAttribDivisor(c, 1);
    }
    glEnableVertexAttribArray(0);
    // The pointer captures the array buffer bound at this moment, so the caller must have bound
    // the vertex array and then the vertex buffer.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(V),
                          reinterpret_cast<void*>(offsetof(V, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(V), reinterpret_cast<void*>(offsetof(V, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(V), reinterpret_cast<void*>(offsetof(V, uv)));
    glEnableVertexAttribArray(3);
    // Normalised bytes reach the shader as 0 to 1, so 255 reads as 1.0.
    glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(V),
                          reinterpret_cast<void*>(offsetof(V, color)));
}

// Returns the cached copy, refilling it first if the mesh has changed. The reference points into
// the cache, and callers keep its address in their items.
GlBackend::GpuMesh& GlBackend::Upload(const Mesh& mesh) {
    GpuMesh& g = meshes[&mesh];
    g.lastFrame = frameIndex;
    // A destroyed mesh leaves the cache at once (OnAssetReleased), so the address is enough.
    if (g.vao && g.version == mesh.Version() && g.vertexCount == mesh.vertices.size() &&
        g.vertexData == mesh.vertices.data() && g.subMeshCount == mesh.subMeshes.size())
        return g;
    ++meshUploads;
    // True for a mesh seen for the first time and for one whose buffers SweepCaches freed.
    // Otherwise the existing buffers are refilled and their vertex layout still holds.
    if (!g.vao) {
        if (dumpAbove >= 0)
            std::fprintf(stderr, "draw-dump frame %u: new GPU copy of mesh '%s' (%zu vertices)\n", frameIndex,
                         mesh.Name().c_str(), mesh.vertices.size());
        g.id = ++nextMeshId;
        g.mesh = &mesh;
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ibo);
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
        GlSetupVertexLayout();
    }
    // A scratch list kept between uploads, so that its memory is reused.
    std::vector<Vertex>& vertices = uploadVertices;
    vertices.resize(mesh.vertices.size());
    for (size_t i = 0; i < vertices.size(); ++i) {
        vertices[i].position = mesh.vertices[i];
        // Attribute lists may be shorter than the positions: missing normals point up, missing UVs
        // are zero and missing colours are opaque white.
        vertices[i].normal = i < mesh.normals.size() ? mesh.normals[i] : Vector3::Up();
        vertices[i].uv = i < mesh.uv.size() ? mesh.uv[i] : Vector2{};
        vertices[i].color = i < mesh.colors.size() ? mesh.colors[i].ToRgba8() : 0xFFFFFFFFu;
    }
    std::vector<uint32_t>& indices = uploadIndices;
    indices.clear();
    g.firstIndex.clear();
    g.indexCount.clear();
    for (const auto& sub : mesh.subMeshes) {
        // All sub-meshes share one index buffer. Two of 6 and 12 indices get first indices 0 and
        // 6; the indices themselves need no offset because the vertices are shared too.
        g.firstIndex.push_back(static_cast<uint32_t>(indices.size()));
        g.indexCount.push_back(static_cast<uint32_t>(sub.size()));
        indices.insert(indices.end(), sub.begin(), sub.end());
    }
    // Binding the vertex array also brings back its index buffer, so only the array buffer has to
    // be bound again.
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, vertices.size() * sizeof(Vertex), vertices.data(), GL_STATIC_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, indices.size() * sizeof(uint32_t), indices.data(), GL_STATIC_DRAW);
    glBindVertexArray(0);
    // Matches the unbinding above, so that the next BindGeometry binds its array anew.
    state.vao = 0;
    g.version = mesh.Version();
    g.vertexCount = mesh.vertices.size();
    g.vertexData = mesh.vertices.data();
    g.subMeshCount = mesh.subMeshes.size();
    return g;
}

uint32_t GlBackend::TextureId(const Texture* texture) {
    // A texture without enough pixels for its size draws as white, as does null. A 4 by 4 texture
    // needs 4 * 4 * 4 = 64 bytes.
    if (!texture || texture->width <= 0 || texture->height <= 0 ||
        texture->pixels.size() < static_cast<size_t>(texture->width) * texture->height * 4)
        return whiteTexture;
    GpuTexture& g = textures[texture];
    g.lastFrame = frameIndex;
    // An external entry is the colour target of a render texture: the GPU holds its content, so it
    // is not refilled from pixels here.
    if (g.id && (g.external || g.version == texture->Version()))
        return g.id;
    ++textureUploads;
    g.texture = texture;
    // Textures are drawn opaque or blended alike.
    for (int blend = 0; blend < 2; ++blend) sceneVariants |= VariantBit(SamplerModeOf(*texture), blend);
    if (!g.id)
        glGenTextures(1, &g.id);
    glBindTexture(GL_TEXTURE_2D, g.id);
    // Recording the binding lets callers that compare against the cache skip a second bind.
    state.texture = g.id;
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->width, texture->height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 texture->pixels.data());
    const bool linear = texture->filter == FilterMode::Bilinear;
    if (texture->mipmaps)
        glGenerateMipmap(GL_TEXTURE_2D);
    // A minifying filter that reads mip levels needs those levels to exist, or the texture is
    // incomplete and cannot be sampled properly. Hence the split on the mipmaps flag.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    texture->mipmaps ? (linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST)
                                     : (linear ? GL_LINEAR : GL_NEAREST));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, linear ? GL_LINEAR : GL_NEAREST);
    const GLint wrap = texture->wrap == WrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    g.version = texture->Version();
    return g.id;
}

// Keeps the target while size and sample count match, and otherwise rebuilds it whole. Whether
// colour is a texture or a renderbuffer is not part of that comparison, and it decides how the old
// one is deleted, so each target must be used with the same choice throughout.
void GlBackend::EnsureTarget(Target& t, int w, int h, int samples, bool colorTexture) {
    if (t.fbo && t.width == w && t.height == h && t.samples == samples)
        return;
    if (t.fbo) {
        glDeleteFramebuffers(1, &t.fbo);
        if (colorTexture)
            glDeleteTextures(1, &t.color);
        else
            glDeleteRenderbuffers(1, &t.color);
        glDeleteRenderbuffers(1, &t.depth);
    }
    glGenFramebuffers(1, &t.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    if (colorTexture) {
        glGenTextures(1, &t.color);
        glBindTexture(GL_TEXTURE_2D, t.color);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
    } else {
        glGenRenderbuffers(1, &t.color);
        glBindRenderbuffer(GL_RENDERBUFFER, t.color);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, w, h);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, t.color);
    }
    glGenRenderbuffers(1, &t.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
    // Attachments must agree on their sample count for the framebuffer to be complete. The colour
    // texture has a single sample, so depth beside it gets none.
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, colorTexture ? 0 : samples, GL_DEPTH24_STENCIL8, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, t.depth);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        Log::Error("render: frame target ", w, "x", h, " is incomplete");
    t.width = w;
    t.height = h;
    t.samples = samples;
    // No texture has this name, so the next draw is forced to bind its own after the bindings made
    // here.
    state.texture = ~0u;
}

void GlBackend::EnsureRenderTexture(RenderTexture& rt) {
    if (rt.framebuffer && rt.allocatedWidth == rt.width && rt.allocatedHeight == rt.height)
        return;
    Release(rt);
    glGenFramebuffers(1, &rt.framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, rt.framebuffer);
    glGenTextures(1, &rt.colorTarget);
    glBindTexture(GL_TEXTURE_2D, rt.colorTarget);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, rt.width, rt.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, rt.colorTarget, 0);
    // The number of bits only decides whether there is a depth buffer; its format is the same for
    // any positive value.
    if (rt.depthBits > 0) {
        glGenRenderbuffers(1, &rt.depthTarget);
        glBindRenderbuffer(GL_RENDERBUFFER, rt.depthTarget);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, rt.width, rt.height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                  rt.depthTarget);
    }
    rt.allocatedWidth = rt.width;
    rt.allocatedHeight = rt.height;
    // Sampling the render texture from a material goes through the GL texture directly.
    GpuTexture& g = textures[&rt.colorTexture];
    // Registered under the address of the colour texture, so TextureId finds the GL texture when a
    // material samples it. The external mark keeps SweepCaches and Forget from deleting a name the
    // render texture owns.
    g.id = rt.colorTarget;
    g.external = true;
    rt.colorTexture.width = rt.width;
    rt.colorTexture.height = rt.height;
    // These zeros are not the image. They let the texture pass TextureId's size check, without
    // which it would draw as white.
    rt.colorTexture.pixels.assign(static_cast<size_t>(rt.width) * rt.height * 4, 0);
    state.texture = ~0u;
}

void GlBackend::Release(RenderTexture& rt) {
    if (rt.framebuffer)
        glDeleteFramebuffers(1, &rt.framebuffer);
    if (rt.colorTarget)
        glDeleteTextures(1, &rt.colorTarget);
    if (rt.depthTarget)
        glDeleteRenderbuffers(1, &rt.depthTarget);
    // The entry must go together with the GL texture, or TextureId would go on handing out a
    // deleted name.
    textures.erase(&rt.colorTexture);
    rt.framebuffer = rt.colorTarget = rt.depthTarget = 0;
    rt.allocatedWidth = rt.allocatedHeight = 0;
}

// Fails without touching the output when the render texture has no framebuffer yet. Rows come
// bottom first, as GL reads them.
bool GlBackend::ReadRenderTexture(const RenderTexture& rt, Texture& out) {
    if (!rt.framebuffer)
        return false;
    out.Resize(rt.allocatedWidth, rt.allocatedHeight);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, rt.framebuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, out.width, out.height, GL_RGBA, GL_UNSIGNED_BYTE, out.pixels.data());
    return true;
}

void GlBackend::EnsureShadowMap(int size) {
    if (shadowFbo && shadowSize == size)
        return;
    if (shadowFbo) {
        glDeleteFramebuffers(1, &shadowFbo);
        glDeleteTextures(1, &shadowTexture);
    }
    glGenTextures(1, &shadowTexture);
    glBindTexture(GL_TEXTURE_2D, shadowTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
                 nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Sampling returns the result of a depth comparison instead of the depth itself: it passes
    // when the reference is less than or equal to the stored value.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &shadowFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture, 0);
    const GLenum none = GL_NONE;
    // The framebuffer has depth only, so colour output and reading are switched off.
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    shadowSize = size;
    state.texture = ~0u;
}

void GlBackend::SweepCaches() {
    // Unpinned meshes and textures not drawn for a while give their GPU memory back; pinned ones
    // stay for as long as their owner holds them.
    // A mesh's entry stays (until the mesh goes), so drawing it again later allocates nothing
    // here: a skid segment taken from its pool in the next level only refills its buffers.
    constexpr uint32_t idleFrames = 600;
    for (auto& [asset, g] : meshes) {
        // The unsigned difference stays right even when the frame counter wraps. A mesh last used
        // in frame 100 is kept in frame 700, where the difference is exactly 600, and freed in
        // frame 701.
        if (g.vao && !asset->IsPinned() && frameIndex - g.lastFrame > idleFrames) {
            glDeleteVertexArrays(1, &g.vao);
            glDeleteBuffers(1, &g.vbo);
            glDeleteBuffers(1, &g.ibo);
            // GL may give a deleted name out again, and a stale cached name would then make
            // BindGeometry skip a bind it needs.
            if (state.vao == g.vao)
                state.vao = 0;
            // The zero vertex array tells Upload to create new objects the next time the mesh is
            // drawn.
            g.vao = g.vbo = g.ibo = 0;
        }
    }
    for (auto it = textures.begin(); it != textures.end();) {
        // External textures are left to the render texture that owns them.
        if (!it->second.external && !it->first->IsPinned() &&
            frameIndex - it->second.lastFrame > idleFrames) {
            glDeleteTextures(1, &it->second.id);
            it = textures.erase(it);
        } else {
            ++it;
        }
    }
}

void GlBackend::OnAssetReleased(const Asset& asset, void* self) {
    static_cast<GlBackend*>(self)->Forget(asset);
}

void GlBackend::OnAssetPinned(const Asset& asset, void* self) {
    // Pinning only queues the asset; the GL work waits for UploadPinned. An asset queued twice
    // costs little, as the second upload finds the cached copy.
    auto& queue = static_cast<GlBackend*>(self)->pinnedToUpload;
    if (dynamic_cast<const Mesh*>(&asset) || dynamic_cast<const Texture*>(&asset))
        queue.push_back(&asset);
}

void GlBackend::UploadPinned() {
    for (const Asset* a : pinnedToUpload) {
        if (const auto* mesh = dynamic_cast<const Mesh*>(a)) {
            if (!mesh->vertices.empty())
                Upload(*mesh);
        } else if (const auto* texture = dynamic_cast<const Texture*>(a)) {
            TextureId(texture);
        }
    }
    pinnedToUpload.clear();
}

// The asset is matched by address, so this must run before that address can be reused by another
// one.
void GlBackend::Forget(const Asset& asset) {
    // A queued pointer to a released asset would otherwise be followed by UploadPinned.
    std::erase(pinnedToUpload, &asset);
    if (auto it = meshes.find(&asset); it != meshes.end()) {
        // GL ignores zero names, so a mesh whose buffers were already freed by SweepCaches needs
        // no special case.
        glDeleteVertexArrays(1, &it->second.vao);
        glDeleteBuffers(1, &it->second.vbo);
        glDeleteBuffers(1, &it->second.ibo);
        if (state.vao == it->second.vao)
            state.vao = 0;
        meshes.erase(it);
    } else if (auto t = textures.find(&asset); t != textures.end()) {
        if (!t->second.external)
            glDeleteTextures(1, &t->second.id);
        if (state.texture == t->second.id)
            state.texture = ~0u;
        textures.erase(t);
    }
}

// Moves the cost of first use ahead of the first draw: it uploads pinned assets, then the meshes
// and material textures of this scene, and finally prepares shader variants. Textures set by
// property blocks are not looked at, so they upload when first drawn.
void GlBackend::Preload(Scene& scene) {
    UploadPinned();
    RenderIndex::Refresh();
    for (const Renderer* r : Renderer::All()) {
        if (&r->Object().GetScene() != &scene)
            continue;
        if (r->DrawKind() == RendererKind::Mesh)
            if (const MeshFilter* f = r->GetComponent<MeshFilter>();
                f && f->sharedMesh && !f->sharedMesh->vertices.empty())
                Upload(*f->sharedMesh);
        for (const Material* m : r->sharedMaterials) {
            if (!m)
                continue;
            const Texture* t = m->Resolved().baseMap;
            TextureId(t);
            // The same mapping as in ApplyMaterial. The two must agree, or the variants prepared
            // here would not be the ones drawn with.
            const int blend = !m->IsTransparent() ? 0 : (m->blend == BlendMode::Additive ? 2 : 1);
            sceneVariants |= VariantBit(t ? SamplerModeOf(*t) : 0, blend);
        }
    }
    // What those need gets its shader variants now (another quality level's sample count gets
    // them when that level is chosen).
    WarmVariants(QualityLevels::Current().msaaSamples, sceneVariants);
}

void GlBackend::Present(int windowWidth, int windowHeight) {
    // Before the first frame there is no target, and the window is left as it is.
    if (!finalTarget.fbo)
        return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, finalTarget.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // The blit stretches the frame when the window has another size, filtering linearly.
    glBlitFramebuffer(0, 0, finalTarget.width, finalTarget.height, 0, 0, windowWidth, windowHeight,
                      GL_COLOR_BUFFER_BIT, GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Blocks until the GPU has completed all the commands issued so far.
void GlBackend::Finish() const {
    glFinish();
}

bool GlBackend::Capture(Texture& out) const {
    if (!finalTarget.fbo)
        return false;
    // The output takes the size of the rendered frame, which may differ from the window's.
    out.Resize(finalTarget.width, finalTarget.height);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, finalTarget.fbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, out.width, out.height, GL_RGBA, GL_UNSIGNED_BYTE, out.pixels.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // The frame is opaque, whatever alpha the blending left behind.
    for (size_t i = 3; i < out.pixels.size(); i += 4) out.pixels[i] = 255;
    return true;
}

}  // namespace Engine
