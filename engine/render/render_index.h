#pragma once
// The renderer's index of what can be drawn, kept current as things change instead of being
// rebuilt every frame. Internal to engine/render.
//
// A renderer joins when it becomes live and leaves when it stops; what it is (mesh, sprite,
// particles ...) and which mesh filter or particle system it draws are resolved then, and again
// only when such a component comes or goes on its object. Mesh renderers sit in a bounding-box
// tree per scene; their transforms carry a move ticket, so a move queues just that renderer for a
// new world box (static objects are never looked at again). Refresh also catches a swapped or
// edited mesh by comparing each mesh renderer's mesh pointer and version. Other renderers build
// their geometry every frame anyway and are listed apart.
#include <cstdint>
#include <vector>

#include "engine/core/scene.h"
#include "engine/render/aabb_tree.h"
#include "engine/render/renderer.h"

namespace Engine {

class MeshFilter;
class ParticleSystem;
struct Frustum;

struct IndexEntry {
    Renderer* renderer = nullptr;
    Transform* transform = nullptr;
    const MeshFilter* filter = nullptr;         // mesh renderers
    const ParticleSystem* particles = nullptr;  // particle renderers
    const Mesh* mesh = nullptr;                 // the mesh `bounds` were made from
    uint32_t meshVersion = 0;
    Aabb bounds;        // world box of the mesh
    int32_t leaf = -1;  // in the scene's tree, while it has a mesh with vertices
    int32_t nextOnTransform = -1;
    int32_t scene = -1;     // slot in the index's scene list
    int32_t listSlot = -1;  // position in that scene's mesh or dynamic list
    RendererKind kind = RendererKind::Other;
    bool queued = false;  // waiting for a new world box
    bool placed = false;  // inserted once: later moves get a margin
};

class RenderIndex {
public:
    static void Add(Renderer& r);
    static void Remove(Renderer& r);
    // A mesh filter or particle system appeared on, or is leaving (`leaving`), this object.
    static void ComponentsChanged(SceneObject& object, const Component* leaving);

    // World boxes of everything moved or re-meshed since the last call, for every scene.
    static void Refresh();
    // Mesh renderers of `scene` whose bent box meets the frustum, appended to `out`.
    static void Query(const Scene& scene, const Frustum& frustum, std::vector<int32_t>& out);
    // Renderers of `scene` that build their geometry each frame.
    static const std::vector<int32_t>& Dynamic(const Scene& scene);
    static const IndexEntry& Entry(int32_t id);
    static int MeshRendererCount(const Scene& scene);
    // Node boxes tested by the last Query (the cost of culling), and world boxes worked out since
    // start-up (one per move or mesh change, none for what stays put).
    static int LastQueryTests();
    static uint64_t BoundsUpdates();
};

}  // namespace Engine
