// Plain-data behaviour of the renderer components (no GL here).
#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/render/light.h"
#include "engine/render/line_renderer.h"
#include "engine/render/render_index.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/trail_renderer.h"

namespace Engine {

// Light ------------------------------------------------------------------------------------------

namespace {
// A function-local static is built on first use, so a light can register whatever the order of
// static initialisation.
std::vector<Light*>& LiveLights() {
    static std::vector<Light*> lights;
    return lights;
}
}  // namespace

const std::vector<Light*>& Light::All() {
    return LiveLights();
}
void Light::OnEnable() {
    LiveLights().push_back(this);
}
// Closes the gap without reordering the other lights, and does nothing if this one is not listed.
void Light::OnDisable() {
    auto& v = LiveLights();
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
}
Vector3 Light::Direction() const {
    return GetTransform().Forward();
}

// Renderer ---------------------------------------------------------------------------------------

namespace {
std::vector<Renderer*>& LiveRenderers() {
    // Room for a whole level's renderers, so laying blocks during play never regrows the list.
    static std::vector<Renderer*> renderers = [] {
        std::vector<Renderer*> v;
        v.reserve(1024);
        return v;
    }();
    return renderers;
}
}  // namespace

const std::vector<Renderer*>& Renderer::All() {
    return LiveRenderers();
}
// RenderIndex::Add copies DrawKind() into the entry, so the kind has to be set before this runs; a
// later change is not seen until the renderer is enabled again.
void Renderer::OnEnable() {
    LiveRenderers().push_back(this);
    RenderIndex::Add(*this);
}
void Renderer::OnDisable() {
    RenderIndex::Remove(*this);
    auto& v = LiveRenderers();
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

// A filter may arrive after the renderer on its object was indexed, so the entries there look up
// their components again.
void MeshFilter::Awake() {
    RenderIndex::ComponentsChanged(Object(), nullptr);
}
// Passes itself as the leaving component so that the lookup skips it; otherwise an entry could
// keep pointing at the destroyed filter.
void MeshFilter::OnDestroy() {
    RenderIndex::ComponentsChanged(Object(), this);
}

// Touches only the first slot; further materials stay as they are.
void Renderer::SetSharedMaterial(Material* m) {
    if (sharedMaterials.empty())
        sharedMaterials.push_back(m);
    else
        sharedMaterials[0] = m;
}

// Submeshes beyond the material list use the last material: with two materials, submesh 5 gets
// index 1. The empty check must come first, since size() - 1 would wrap around.
Material* Renderer::MaterialAt(size_t subMesh) const {
    if (sharedMaterials.empty())
        return nullptr;
    return sharedMaterials[std::min(subMesh, sharedMaterials.size() - 1)];
}

void Renderer::SetPropertyBlock(const MaterialPropertyBlock& b) {
    // Copy values in place so a block set every frame reuses its storage.
    block.Clear();
    for (const MaterialProperty& p : b.Properties()) {
        switch (p.type) {
            case PropertyType::Color:
                // Colours are held in the same four-component value as vectors, so they are
                // unpacked here to go through the colour setter.
                block.SetColor(p.name, {p.value.x, p.value.y, p.value.z, p.value.w});
                break;
            case PropertyType::Float:
                block.SetFloat(p.name, p.value.x);
                break;
            case PropertyType::Vector:
                block.SetVector(p.name, p.value);
                break;
            case PropertyType::Texture:
                block.SetTexture(p.name, p.texture);
                break;
        }
    }
}

void Renderer::GetPropertyBlock(MaterialPropertyBlock& out) const {
    out = block;
}

// A negative index means the block of the whole renderer. Otherwise the list grows as needed:
// setting index 2 on an empty list makes three slots, the first two holding default blocks.
void Renderer::SetPropertyBlock(const MaterialPropertyBlock& b, int index) {
    if (index < 0)
        return SetPropertyBlock(b);
    if (slotBlocks.size() <= static_cast<size_t>(index))
        slotBlocks.resize(index + 1);
    slotBlocks[index] = b;
}

// A slot that was never reached clears `out`, so the caller does not keep values from an earlier
// read.
void Renderer::GetPropertyBlock(MaterialPropertyBlock& out, int index) const {
    if (index < 0)
        return GetPropertyBlock(out);
    if (static_cast<size_t>(index) < slotBlocks.size())
        out = slotBlocks[index];
    else
        out.Clear();
}

// An absent slot and an emptied one both give null. The pointer refers into slotBlocks, so growing
// that list through SetPropertyBlock can invalidate it.
const MaterialPropertyBlock* Renderer::SlotPropertyBlock(size_t index) const {
    return index < slotBlocks.size() && !slotBlocks[index].IsEmpty() ? &slotBlocks[index] : nullptr;
}

void Renderer::ClearPropertyBlocks() {
    block.Clear();
    for (auto& b : slotBlocks) b.Clear();
}

// Transforms the eight corners of the mesh's box and encloses them, which keeps the result
// axis-aligned under rotation. Without a mesh it is a box of no size at the object's position.
Bounds MeshRenderer::WorldBounds() const {
    const MeshFilter* filter = GetComponent<MeshFilter>();
    const Matrix4x4& m = GetTransform().LocalToWorldMatrix();
    if (!filter || !filter->sharedMesh)
        return {m.GetPosition(), {}};
    const Bounds& b = filter->sharedMesh->bounds;
    // Starts as a point at the transformed centre, so the world origin is not drawn into the box
    // by accident.
    Bounds out{m.MultiplyPoint3x4(b.center), {}};
    for (int i = 0; i < 8; ++i) {
        // The three low bits of i choose the signs: i = 5 is binary 101 and gives +x, -y, +z.
        const Vector3 corner{i & 1 ? b.extents.x : -b.extents.x, i & 2 ? b.extents.y : -b.extents.y,
                             i & 4 ? b.extents.z : -b.extents.z};
        out.Encapsulate(m.MultiplyPoint3x4(b.center + corner));
    }
    return out;
}

// SpriteRenderer ---------------------------------------------------------------------------------

void SpriteRenderer::GetQuad(Vector3 corners[4], Vector2 uvs[4]) const {
    // These values hold when there is no sprite: the quad takes `size`, is centred on the origin
    // and shows the full texture range.
    float w = size.x, h = size.y, px = 0.5f, py = 0.5f;
    Rect uv{0, 0, 1, 1};
    if (sprite) {
        // Pixels become world units here: a 64 by 32 rect at 32 pixels per unit is 2 by 1. Zero or
        // negative values fall back to 100, which avoids dividing by zero.
        const float ppu = sprite->pixelsPerUnit > 0 ? sprite->pixelsPerUnit : 100.0f;
        w = sprite->rect.width / ppu;
        h = sprite->rect.height / ppu;
        px = sprite->pivot.x;
        py = sprite->pivot.y;
        if (sprite->texture)
            uv = sprite->UvRect();
    }
    // The pivot is a fraction of the size and lands on the local origin: with w = 2 and px = 0.25,
    // x runs from -0.5 to 1.5.
    const float x0 = -px * w, x1 = (1 - px) * w, y0 = -py * h, y1 = (1 - py) * h;
    corners[0] = {x0, y0, 0};
    corners[1] = {x1, y0, 0};
    corners[2] = {x1, y1, 0};
    corners[3] = {x0, y1, 0};
    float u0 = uv.x, u1 = uv.x + uv.width, v0 = uv.y, v1 = uv.y + uv.height;
    // Flipping swaps texture coordinates and leaves the corners alone, so outline, pivot and
    // winding do not change.
    if (flipX)
        std::swap(u0, u1);
    if (flipY)
        std::swap(v0, v1);
    uvs[0] = {u0, v0};
    uvs[1] = {u1, v0};
    uvs[2] = {u1, v1};
    uvs[3] = {u0, v1};
}

// LineRenderer -----------------------------------------------------------------------------------

void LineRenderer::SetPosition(int index, Vector3 p) {
    // An index out of range is ignored; this never lengthens the line.
    if (index >= 0 && index < PositionCount())
        positions[index] = p;
}
Vector3 LineRenderer::GetPosition(int index) const {
    return index >= 0 && index < PositionCount() ? positions[index] : Vector3{};
}
void LineRenderer::SetPositions(const Vector3* points, int n) {
    positions.assign(points, points + n);
}

// TrailRenderer ----------------------------------------------------------------------------------

TrailRenderer::TrailRenderer() : ring(Capacity) {
    // Set in the constructor because the render index copies the kind when the renderer is
    // enabled.
    drawKind = RendererKind::Trail;
    shadowCastingMode = ShadowCastingMode::Off;
    receiveShadows = false;
}

// This override hides the base version, so it has to call it for the trail to be listed and
// indexed.
void TrailRenderer::OnEnable() {
    Renderer::OnEnable();
    Clear();
}

// Points live in a fixed ring: `head` is the oldest, `count` says how many are live, and the
// newest sits at (head + count - 1) % Capacity. Births never decrease from head onwards as long as
// `now` does not, so expiry can stop at the first point young enough.
void TrailRenderer::Sample(Vector3 position, double now) {
    // Drop points older than the trail's time.
    while (count > 0 && now - ring[head].birth > time) {
        head = (head + 1) % Capacity;
        --count;
    }
    // Expiry has already run, so a trail that stopped emitting still shortens and vanishes.
    if (!emitting)
        return;
    // A new point once the object is far enough from the newest one; the object itself is the
    // trail's moving head when drawn.
    if (count > 0) {
        const Point& last = ring[(head + count - 1) % Capacity];
        // Squared lengths avoid a root: with a minimum of 0.1, a move of 0.05 compares 0.0025 with
        // 0.01 and adds nothing.
        if ((position - last.position).SqrMagnitude() < minVertexDistance * minVertexDistance)
            return;
    }
    // A full ring gives up its oldest point. With a capacity of 4 and head at 2, head becomes 3
    // and count 3, so the new point goes to (3 + 3) % 4 = 2, the slot just freed.
    if (count == Capacity) {
        head = (head + 1) % Capacity;
        --count;
    }
    ring[(head + count) % Capacity] = {position, now};
    ++count;
}

void TrailRenderer::LateUpdate() {
    Sample(GetTransform().Position(), Time::TimeSinceStart());
}

}  // namespace Engine
