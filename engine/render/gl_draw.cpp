// A camera pass's items: what the index says is visible, sorted, folded into instanced draws,
// drawn with only the GL state and uniforms that change between draws.
#include <epoxy/gl.h>

#include <algorithm>
#include <cstdio>

#include "engine/core/scene_object.h"
#include "engine/render/camera.h"
#include "engine/render/gl_backend.h"
#include "engine/render/material.h"
#include "engine/render/render_index.h"
#include "engine/render/render_settings.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_mesh_hook.h"

namespace Engine {

namespace {

// Opaque draws sort by queue, shader, material, mesh and sub-mesh, so equal neighbours become one
// instanced draw and state changes between draws are few:
// queue 14 bits | unlit 2 | material 18 | mesh 18 | sub-mesh 10 | receives shadows 1 | alone 1.
uint64_t SortKey(const Material& m, uint32_t mesh, uint32_t slot, bool receive, bool alone) {
    // The clamp keeps the queue inside its 14 bits: a negative value would otherwise convert to a
    // huge unsigned number, and 16384 or more would lose its top bits in the shift and sort too
    // early.
    const uint64_t queue = static_cast<uint64_t>(std::clamp(m.renderQueue, 0, 16383));
    // Masked ids can collide, so the key only orders items and DrawItems still compares the real
    // pointers before merging. As an example of the low bits, mesh 5, slot 2, receiving shadows
    // and not alone gives 5 << 12 | 2 << 2 | 1 << 1 = 20490.
    return queue << 50 | static_cast<uint64_t>(m.IsUnlit() ? 1 : 0) << 48 |
           static_cast<uint64_t>(m.SortId() & 0x3FFFF) << 30 | static_cast<uint64_t>(mesh & 0x3FFFF) << 12 |
           static_cast<uint64_t>(slot & 0x3FF) << 2 | static_cast<uint64_t>(receive) << 1 |
           static_cast<uint64_t>(alone);
}

// The material, then the renderer's block, then the slot's block: later layers win. Colours go
// with the instance; only a block that changes the texture or its tiling needs a draw of its own.
struct Layers {
    // Weakest layer first. The first entry is the material's own values; the other two are null
    // when there is no such block. The pointers are borrowed, so use them before a material or
    // block changes or goes.
    const ShaderValues* v[3];
};

// A null renderer leaves just the material's layer.
Layers LayersOf(const Material& m, const Renderer* r, size_t slot) {
    const MaterialPropertyBlock* slotBlock = r ? r->SlotPropertyBlock(slot) : nullptr;
    return {{&m.Resolved(), r && r->HasPropertyBlock() ? &r->PropertyBlock().Resolved() : nullptr,
             slotBlock ? &slotBlock->Resolved() : nullptr}};
}

// A layer replaces a colour whole and does not multiply it. If the material sets a red base and a
// final colour, and the slot's block sets only a blue base, the result is the blue base with the
// material's final colour. Without any setting, the base is white and the final colour has alpha
// 0.
void ResolveColours(const Layers& layers, Color& base, Color& final) {
    base = Color::White();
    final = Color{1, 1, 1, 0};
    for (const ShaderValues* v : layers.v) {
        if (!v)
            continue;
        if (v->has & ShaderValues::BaseColor)
            base = v->baseColor;
        if (v->has & ShaderValues::FinalColor)
            final = v->finalColor;
    }
}

// The material's own layer is not asked: instances of one draw share the material, and so its
// texture. Only a block can make one renderer differ from its neighbours.
bool ChangesTexture(const Layers& layers) {
    constexpr uint8_t texture = ShaderValues::BaseMap | ShaderValues::BaseMapST;
    return (layers.v[1] && (layers.v[1]->has & texture)) || (layers.v[2] && (layers.v[2]->has & texture));
}

}  // namespace

// Fills the item list that DrawItems consumes, in two passes: indexed meshes inside the frustum,
// then geometry built on the CPU. Items keep pointers to renderers, materials, matrices and cached
// GPU meshes, so none of these may move or go before DrawItems has run.
void GlBackend::CollectItems(Scene& scene, const Camera& camera, const Frustum& frustum, Vector3 cameraPos) {
    items.clear();
    dynamicVertices.clear();
    dynamicIndices.clear();
    visible.clear();
    RenderIndex::Query(scene, frustum, visible);
    for (int32_t id : visible) {
        const IndexEntry& e = RenderIndex::Entry(id);
        const Renderer& r = *e.renderer;
        if (r.forceRenderingOff || r.shadowCastingMode == ShadowCastingMode::ShadowsOnly)
            continue;
        // The layer number picks a bit: layer 3 needs bit value 8 in the camera's mask.
        if (!(camera.cullingMask & (1u << r.Object().Layer())))
            continue;
        // This also stamps the mesh with the current frame, which keeps SweepCaches from freeing
        // it while it is visible.
        const GpuMesh& g = Upload(*e.mesh);
        // Squared distance to the centre of the bounds: it orders items just as the true distance
        // would, without a square root.
        const float dist = ((e.bounds.min + e.bounds.max) * 0.5f - cameraPos).SqrMagnitude();
        const Matrix4x4* model = &e.transform->LocalToWorldMatrix();
        for (size_t s = 0; s < g.indexCount.size(); ++s) {
            if (g.indexCount[s] == 0)
                continue;
            const Material* m = r.MaterialAt(s);
            if (!m)
                m = defaultMaterial;
            const Layers layers = LayersOf(*m, &r, s);
            const bool alone = ChangesTexture(layers);
            const uint16_t slot = static_cast<uint16_t>(s);
            Item& item = items.emplace_back();
            item = {SortKey(*m, g.id, slot, r.receiveShadows, alone),
                    dist,
                    &r,
                    m,
                    &g,
                    g.firstIndex[s],
                    g.indexCount[s],
                    model,
                    nullptr,
                    {},
                    {},
                    slot,
                    alone,
                    m->IsTransparent()};
            ResolveColours(layers, item.baseColor, item.finalColor);
        }
    }
    const bool particles = QualityLevels::Current().particles;
    // No frustum is passed here, so dynamic renderers are filtered by their flags, kind and layer
    // but not by the view.
    for (int32_t id : RenderIndex::Dynamic(scene)) {
        const IndexEntry& e = RenderIndex::Entry(id);
        const Renderer& r = *e.renderer;
        if (r.forceRenderingOff || r.shadowCastingMode == ShadowCastingMode::ShadowsOnly)
            continue;
        if (!particles && e.kind == RendererKind::Particles)
            continue;
        if (!(camera.cullingMask & (1u << r.Object().Layer())))
            continue;
        // BuildDynamic appends to index lists shared by the whole pass, so the sizes before and
        // after give this item's range. With 36 indices already there, a sprite's 6 give first 36
        // and count 6.
        const uint32_t first = static_cast<uint32_t>(dynamicIndices.size());
        BuildDynamic(e, camera, cameraPos);
        const uint32_t count = static_cast<uint32_t>(dynamicIndices.size()) - first;
        if (count == 0)
            continue;
        // The renderer's own material wins, then the text default for text, then the particle or
        // sprite default, which also catches a text default that came back null.
        const Material* m = r.SharedMaterial();
        if (!m && e.kind == RendererKind::Text)
            m = TextMeshDefaultMaterial(r);
        if (!m)
            m = e.kind == RendererKind::Particles ? defaultParticleMaterial : defaultSpriteMaterial;
        const Texture* texture = nullptr;
        if (e.kind == RendererKind::Sprite) {
            const auto& sprite = static_cast<const SpriteRenderer&>(r);
            texture = sprite.sprite ? sprite.sprite->texture : nullptr;
        }
        const float dist = (e.transform->Position() - cameraPos).SqrMagnitude();
        Item& item = items.emplace_back();
        // A null mesh marks the item as dynamic for DrawItems. It needs no model matrix because
        // its vertices are already in world space, and it is always alone because its index range
        // is its own.
        item = {SortKey(*m, 0, 0, r.receiveShadows, true),
                dist,
                &r,
                m,
                nullptr,
                first,
                count,
                nullptr,
                texture,
                {},
                {},
                0,
                true,
                m->IsTransparent()};
        ResolveColours(LayersOf(*m, &r, 0), item.baseColor, item.finalColor);
    }
    // Opaque by key, near first among equals; transparent back to front.
    std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        // Opaque items go first so that transparent ones blend over a finished background and are
        // tested against its depth.
        if (a.transparent != b.transparent)
            return !a.transparent;
        // The key plays no part here, as blending needs back-to-front order within a queue.
        // Transparent items therefore merge only where distance happens to place equals side by
        // side.
        if (a.transparent) {
            if (a.material->renderQueue != b.material->renderQueue)
                return a.material->renderQueue < b.material->renderQueue;
            return a.distance > b.distance;
        }
        if (a.key != b.key)
            return a.key < b.key;
        return a.distance < b.distance;
    });
}

// Works in three steps: group the sorted items, upload all instances at once, then issue the
// draws. It relies on the order CollectItems left, since only neighbours are compared.
void GlBackend::DrawItems(RenderStats& stats) {
    // Runs of equal neighbours become one draw; dynamic geometry is already in world space and
    // draws one instance of the identity with its colours.
    instances.clear();
    draws.clear();
    auto together = [](const Item& a, const Item& b) {
        // The same mesh with the same first index and count means the same sub-mesh. Colours and
        // matrices may differ, as they travel per instance.
        return b.mesh == a.mesh && b.first == a.first && b.count == a.count && b.material == a.material &&
               !b.alone && b.renderer->receiveShadows == a.renderer->receiveShadows;
    };
    for (uint32_t i = 0; i < items.size();) {
        const Item& a = items[i];
        uint32_t j = i + 1;
        if (!a.mesh) {
            draws.push_back({i, j, static_cast<uint32_t>(instances.size())});
            instances.push_back({Matrix4x4::Identity(), a.baseColor, a.finalColor});
            i = j;
            continue;
        }
        if (!a.alone)
            while (j < items.size() && together(a, items[j])) ++j;
        // Each draw holds its item range and the place of its first instance. Three equal items
        // followed by a sprite give {0, 3, 0} and {3, 4, 3}.
        draws.push_back({i, j, static_cast<uint32_t>(instances.size())});
        for (uint32_t k = i; k < j; ++k)
            instances.push_back({*items[k].model, items[k].baseColor, items[k].finalColor});
        i = j;
    }
    UploadInstances();
    for (const Draw& d : draws) {
        // The first item speaks for the run: the rest share its material and shadow flag, and none
        // has a block that changes the texture.
        const Item& a = items[d.begin];
        // Ribbons and billboards are seen from both sides.
        ApplyMaterial(*a.material, a.renderer, a.slot, a.mesh != nullptr, a.texture);
        BindGeometry(a.mesh ? a.mesh->vao : dynamicVao, d.firstInstance);
        const GLsizei n = static_cast<GLsizei>(d.end - d.begin);
        glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(a.count), GL_UNSIGNED_INT,
                                reinterpret_cast<void*>(static_cast<uintptr_t>(a.first) * 4), n);
        if (dumpAbove >= 0)
            DumpDraw("colour", a.mesh ? a.mesh->mesh : nullptr, a.material, a.renderer,
                     static_cast<uint32_t>(n), a.alone);
        ++stats.drawCalls;
        // A sub-mesh of 36 indices drawn 10 times counts as 12 * 10 = 120 triangles.
        stats.triangles += static_cast<int64_t>(a.count / 3) * n;
    }
}

void GlBackend::UploadInstances() {
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
    const size_t bytes = instances.size() * sizeof(Instance);
    // Doubling leaves room to grow, with a floor of 64 KiB: 10000 bytes reserve 65536, and 40000
    // bytes reserve 80000. The capacity does not shrink here.
    if (bytes > instanceCapacity)
        instanceCapacity = std::max<size_t>(bytes * 2, 64 * 1024);
    // A fresh store each pass, so the driver need not wait for the last pass's draws.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity), nullptr, GL_STREAM_DRAW);
    if (bytes > 0)
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), instances.data());
}

// Attribute pointers are stored in the bound vertex array and capture the bound array buffer, so
// both bindings must come before the pointers are set.
void GlBackend::BindGeometry(uint32_t vao, size_t firstInstance) {
    if (state.vao != vao) {
        glBindVertexArray(vao);
        state.vao = vao;
    }
    // GLES 3.0 has no base instance: the instance attributes are pointed at this draw's first.
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
    // A byte offset: with 96-byte instances, a draw starting at instance 10 reads from byte 960.
    const size_t base = firstInstance * sizeof(Instance);
    // Model matrix columns, then the base and final colours, 16 bytes each.
    for (int c = 0; c < 6; ++c)
        glVertexAttribPointer(4 + c, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                              reinterpret_cast<void*>(base + static_cast<size_t>(c) * 16));
}

// Mode 0 is off, 1 is alpha blending and 2 is additive. The cached mode stays true only if
// blending is changed through here.
void GlBackend::SetBlend(int mode) {
    if (state.blend == mode)
        return;
    state.blend = mode;
    if (mode == 0) {
        glDisable(GL_BLEND);
        return;
    }
    glEnable(GL_BLEND);
    // Alpha has its own factors in mode 1 so that covering an opaque pixel keeps it opaque: source
    // alpha 0.5 over 1 gives 0.5 + 1 * 0.5 = 1, where the colour factors would give 0.75.
    if (mode == 2)
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    else
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

void GlBackend::SetCull(bool cull) {
    if (state.cull == static_cast<int>(cull))
        return;
    state.cull = cull;
    if (cull)
        glEnable(GL_CULL_FACE);
    else
        glDisable(GL_CULL_FACE);
}

// The depth mask also governs glClear, so a depth clear has no effect while writing is off.
void GlBackend::SetDepthWrite(bool write) {
    if (state.depthWrite == static_cast<int>(write))
        return;
    state.depthWrite = write;
    glDepthMask(write ? GL_TRUE : GL_FALSE);
}

// Uniforms go to the program in use, so the lit program must be bound and the cached values must
// be the ones it holds.
void GlBackend::ApplyMaterial(const Material& m, const Renderer* r, int slot, bool cullFaces,
                              const Texture* mainTexture) {
    // Colours came with the instances; the texture and its tiling are the draw's.
    Vector4 st{1, 1, 0, 0};
    const Texture* baseMap = nullptr;
    for (const ShaderValues* v : LayersOf(m, r, static_cast<size_t>(slot)).v) {
        if (!v)
            continue;
        if (v->has & ShaderValues::BaseMap)
            baseMap = v->baseMap;
        if (v->has & ShaderValues::BaseMapST)
            st = v->baseMapST;
    }
    if (mainTexture)
        baseMap = mainTexture;  // a sprite's own texture
    if (!(state.baseMapST == st)) {
        state.baseMapST = st;
        glUniform4f(lit.baseMapST, st.x, st.y, st.z, st.w);
    }
    const int hasMap = baseMap ? 1 : 0;
    if (state.hasBaseMap != hasMap) {
        state.hasBaseMap = hasMap;
        glUniform1i(lit.hasBaseMap, hasMap);
    }
    // TextureId may upload, which binds the texture and updates the cache itself; the comparison
    // below then finds nothing left to do. A null map yields the white texture.
    const uint32_t texture = TextureId(baseMap);
    if (state.texture != texture) {
        state.texture = texture;
        glBindTexture(GL_TEXTURE_2D, texture);
    }
    const int litValue = m.IsUnlit() ? 0 : 1;
    if (state.lit != litValue) {
        state.lit = litValue;
        glUniform1i(lit.lit, litValue);
    }
    const int receive = r && r->receiveShadows ? 1 : 0;
    if (state.receive != receive) {
        state.receive = receive;
        glUniform1i(lit.receiveShadows, receive);
    }
    const bool transparent = m.IsTransparent();
    // Transparent draws test depth but do not write it, so one transparent surface cannot hide
    // another drawn after it.
    SetBlend(!transparent ? 0 : (m.blend == BlendMode::Additive ? 2 : 1));
    SetDepthWrite(!transparent);
    SetCull(cullFaces && !m.doubleSided);
}

void GlBackend::DumpDraw(const char* pass, const Mesh* mesh, const Material* material,
                         const Renderer* renderer, uint32_t instances, bool alone) {
    // snprintf cuts a long line to the buffer. Null mesh, material and renderer are printed as a
    // dash.
    char line[512];
    std::snprintf(line, sizeof line, "  %s x%u mesh=%s material=%s object=%s%s\n", pass, instances,
                  mesh ? mesh->Name().c_str() : "-", material ? material->Name().c_str() : "-",
                  renderer ? renderer->Object().Name().c_str() : "-", alone ? " alone" : "");
    dumpText += line;
}

}  // namespace Engine
