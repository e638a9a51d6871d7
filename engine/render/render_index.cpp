/*
 * Tracks live renderers in one pool of entries and answers which mesh renderers of a scene a
 * frustum can see. Add and ComponentsChanged queue mesh entries, and so does a moving transform
 * through OnMoved; Refresh then turns the queue into world boxes in each scene's tree. Query and
 * the stored bounds are only as fresh as the last Refresh, so that has to run after the frame's
 * changes and before culling. An entry's id is its index in the pool and is what the trees, lists,
 * queue and transform chains store. The shared state takes no locks, so calls must not overlap.
 */
#include "engine/render/render_index.h"

#include <algorithm>
#include <memory>

#include "engine/core/scene_object.h"
#include "engine/render/frustum.h"
#include "engine/render/particle_system.h"

namespace Engine {

namespace {

// Moving things get this much room around their box, so small moves leave the tree alone.
constexpr float MoveMargin = 1.0f;

// A null `scene` marks a free slot. Slots are never erased, because entries refer to them by
// index.
struct IndexedScene {
    const Scene* scene = nullptr;
    AabbTree tree;
    std::vector<int32_t> meshes;   // entries of mesh renderers
    std::vector<int32_t> dynamic;  // entries of everything else
};

// Ids stay fixed while a renderer is indexed, but growing `entries` moves the elements, so
// references to them must not be held across an Add.
struct State {
    std::vector<IndexEntry> entries;
    std::vector<int32_t> freeEntries;
    std::vector<std::unique_ptr<IndexedScene>> scenes;
    std::vector<int32_t> queue;  // entries waiting for a new world box
    uint64_t boundsUpdates = 0;
    int lastTests = 0;
    State() {
        entries.reserve(1024);
        queue.reserve(1024);
        Transform::SetMoveListener(&OnMoved);
        Asset::AddReleaseListener(&OnReleased, this);
    }
    static void OnMoved(uint32_t ticket);
    // A destroyed mesh must not look unchanged to a new mesh made at its address.
    static void OnReleased(const Asset& asset, void* self) {
        // Nulling the pointer makes the comparison in Refresh fail for whatever mesh the filter
        // holds next, even one with the same address and version.
        for (IndexEntry& e : static_cast<State*>(self)->entries)
            if (e.mesh == &asset)
                e.mesh = nullptr;
    }
};

// Never destroyed: renderers and assets that outlive static destruction still find it.
State& S() {
    static State* state = new State();
    return *state;
}

void Enqueue(State& s, int32_t id) {
    IndexEntry& e = s.entries[static_cast<size_t>(id)];
    // The flag keeps an id in the queue at most once. Other kinds have no box in the tree and are
    // passed over.
    if (e.queued || e.kind != RendererKind::Mesh)
        return;
    e.queued = true;
    s.queue.push_back(id);
}

// A ticket is an entry id plus one, and 0 means none: ticket 5 starts at entry 4, while ticket 0
// gives -1 and the loop does not run.
void State::OnMoved(uint32_t ticket) {
    State& s = S();
    for (int32_t id = static_cast<int32_t>(ticket) - 1; id >= 0;
         id = s.entries[static_cast<size_t>(id)].nextOnTransform)
        Enqueue(s, id);
}

IndexedScene& SceneSlot(State& s, const Scene& scene, int32_t& slot) {
    for (size_t i = 0; i < s.scenes.size(); ++i)
        if (s.scenes[i]->scene == &scene) {
            slot = static_cast<int32_t>(i);
            return *s.scenes[i];
        }
    // Searched only after the whole list had no match, since a free slot may come before the
    // scene's own. A free slot's tree and lists are already empty, because Remove frees it only
    // with its last renderer.
    for (size_t i = 0; i < s.scenes.size(); ++i)
        if (!s.scenes[i]->scene) {  // a slot left by a scene that emptied
            s.scenes[i]->scene = &scene;
            slot = static_cast<int32_t>(i);
            return *s.scenes[i];
        }
    s.scenes.push_back(std::make_unique<IndexedScene>());
    s.scenes.back()->scene = &scene;
    // Room for a whole level's renderers, so laying blocks during play never regrows the lists.
    s.scenes.back()->meshes.reserve(1024);
    s.scenes.back()->dynamic.reserve(256);
    slot = static_cast<int32_t>(s.scenes.size() - 1);
    return *s.scenes.back();
}

IndexedScene* FindScene(State& s, const Scene& scene) {
    for (auto& x : s.scenes)
        if (x->scene == &scene)
            return x.get();
    return nullptr;
}

// Takes the first component of the type this kind draws, in the object's component order.
// `leaving` is skipped because it may still be in that list.
void Resolve(IndexEntry& e, const Component* leaving) {
    e.filter = nullptr;
    e.particles = nullptr;
    for (Component* c : e.renderer->Object().Components()) {
        if (c == leaving)
            continue;
        if (e.kind == RendererKind::Mesh && !e.filter)
            e.filter = dynamic_cast<const MeshFilter*>(c);
        else if (e.kind == RendererKind::Particles && !e.particles)
            e.particles = dynamic_cast<const ParticleSystem*>(c);
    }
}

void UpdateBounds(State& s, IndexEntry& e) {
    IndexedScene& scene = *s.scenes[static_cast<size_t>(e.scene)];
    const Mesh* mesh = e.filter ? e.filter->sharedMesh : nullptr;
    // Recorded even when no box follows, so Refresh does not come back to an empty mesh until its
    // pointer or version changes.
    e.mesh = mesh;
    e.meshVersion = mesh ? mesh->Version() : 0;
    if (!mesh || mesh->vertices.empty()) {
        if (e.leaf >= 0)
            scene.tree.Remove(e.leaf);
        e.leaf = -1;
        return;
    }
    e.bounds = TransformBox(e.transform->LocalToWorldMatrix(), mesh->bounds.center, mesh->bounds.extents);
    ++s.boundsUpdates;
    // The id is worked out from the address, so `e` must be an element of s.entries and not a
    // copy.
    const int32_t id = static_cast<int32_t>(&e - s.entries.data());
    // The first insertion is tight, which suits objects that never move. An entry that lost its
    // leaf and returns has `placed` set and gets the margin at once.
    if (e.leaf < 0)
        e.leaf = scene.tree.Insert(e.bounds, id, e.placed ? MoveMargin : 0.0f);
    else
        scene.tree.Move(e.leaf, e.bounds, MoveMargin);
    e.placed = true;
}

}  // namespace

void RenderIndex::Add(Renderer& r) {
    State& s = S();
    // A slot of 0 or more means the renderer is already indexed, so a second Add does nothing.
    if (r.indexSlot >= 0)
        return;
    int32_t id;
    if (!s.freeEntries.empty()) {
        id = s.freeEntries.back();
        s.freeEntries.pop_back();
    } else {
        id = static_cast<int32_t>(s.entries.size());
        s.entries.emplace_back();
        // Each id is queued at most once, so a queue with room for every entry never has to grow
        // while things move.
        if (s.queue.capacity() < s.entries.size())
            s.queue.reserve(s.entries.capacity());
    }
    r.indexSlot = id;
    // Taken only now, since emplace_back above may have moved the entries.
    IndexEntry& e = s.entries[static_cast<size_t>(id)];
    e = IndexEntry{};
    e.renderer = &r;
    e.transform = &r.GetTransform();
    e.kind = r.DrawKind();
    Resolve(e, nullptr);
    IndexedScene& scene = SceneSlot(s, r.Object().GetScene(), e.scene);
    auto& list = e.kind == RendererKind::Mesh ? scene.meshes : scene.dynamic;
    e.listSlot = static_cast<int32_t>(list.size());
    list.push_back(id);
    // Renderers on one transform share its ticket: the first holds it, the rest chain behind.
    const uint32_t ticket = e.transform->MoveTicket();
    if (ticket) {
        IndexEntry& first = s.entries[ticket - 1];
        // Links in right behind the first: a chain 3, 7 becomes 3, 9, 7 when entry 9 joins.
        e.nextOnTransform = first.nextOnTransform;
        first.nextOnTransform = id;
    } else {
        e.transform->SetMoveTicket(static_cast<uint32_t>(id) + 1);
    }
    // The world box is worked out at the next Refresh; until then the entry has no leaf and Query
    // cannot return it.
    Enqueue(s, id);
}

void RenderIndex::Remove(Renderer& r) {
    State& s = S();
    if (r.indexSlot < 0)
        return;
    const int32_t id = r.indexSlot;
    r.indexSlot = -1;
    IndexEntry& e = s.entries[static_cast<size_t>(id)];
    IndexedScene& scene = *s.scenes[static_cast<size_t>(e.scene)];
    if (e.leaf >= 0)
        scene.tree.Remove(e.leaf);
    auto& list = e.kind == RendererKind::Mesh ? scene.meshes : scene.dynamic;
    // The last id fills the gap, so removal needs no search: taking 4 out of 4, 9, 7 leaves 7, 9.
    // The moved entry has to learn its new position. If the removed id is itself the last, it is
    // written over itself and popped.
    const int32_t moved = list.back();
    list[static_cast<size_t>(e.listSlot)] = moved;
    s.entries[static_cast<size_t>(moved)].listSlot = e.listSlot;
    list.pop_back();
    // Unlink from the transform's chain; the ticket passes to the next renderer on it.
    const uint32_t ticket = e.transform->MoveTicket();
    if (ticket == static_cast<uint32_t>(id) + 1) {
        e.transform->SetMoveTicket(e.nextOnTransform >= 0 ? static_cast<uint32_t>(e.nextOnTransform) + 1 : 0);
    } else if (ticket) {
        // The chain is singly linked, so the entry before this one has to be found by walking from
        // the holder of the ticket.
        for (int32_t i = static_cast<int32_t>(ticket) - 1; i >= 0;) {
            IndexEntry& x = s.entries[static_cast<size_t>(i)];
            if (x.nextOnTransform == id) {
                x.nextOnTransform = e.nextOnTransform;
                break;
            }
            i = x.nextOnTransform;
        }
    }
    // A freed id left in the queue would make Refresh work on an entry that is blank or belongs to
    // another renderer.
    if (e.queued)
        std::erase(s.queue, id);
    if (scene.meshes.empty() && scene.dynamic.empty())
        scene.scene = nullptr;  // the slot can serve another scene
    // Comes last, because the steps above still read the leaf, list position, chain link and
    // queued flag.
    e = IndexEntry{};
    s.freeEntries.push_back(id);
}

// Covers every renderer on the object by following its chain; an object without one has ticket 0
// and nothing happens.
void RenderIndex::ComponentsChanged(SceneObject& object, const Component* leaving) {
    State& s = S();
    const uint32_t ticket = object.GetTransform().MoveTicket();
    for (int32_t id = static_cast<int32_t>(ticket) - 1; id >= 0;) {
        IndexEntry& e = s.entries[static_cast<size_t>(id)];
        Resolve(e, leaving);
        Enqueue(s, id);
        id = e.nextOnTransform;
    }
}

void RenderIndex::Refresh() {
    State& s = S();
    for (int32_t id : s.queue) {
        IndexEntry& e = s.entries[static_cast<size_t>(id)];
        e.queued = false;
        UpdateBounds(s, e);
    }
    s.queue.clear();
    // A swapped or edited mesh changes the box without a move.
    for (auto& scene : s.scenes)
        for (int32_t id : scene->meshes) {
            IndexEntry& e = s.entries[static_cast<size_t>(id)];
            const Mesh* mesh = e.filter ? e.filter->sharedMesh : nullptr;
            // Entries handled from the queue already match here, so their box is not worked out
            // twice.
            if (mesh != e.mesh || (mesh && mesh->Version() != e.meshVersion))
                UpdateBounds(s, e);
        }
}

// Results are added to `out` without clearing it. A scene that has no indexed renderers adds
// nothing and reports zero tests.
void RenderIndex::Query(const Scene& scene, const Frustum& frustum, std::vector<int32_t>& out) {
    State& s = S();
    IndexedScene* x = FindScene(s, scene);
    s.lastTests = 0;
    if (!x)
        return;
    x->tree.Query([&](const Aabb& box) { return frustum.Test(box); },
                  [&](int32_t id, bool inside) {
                      // A leaf's fat box passed; its own box decides unless the branch was inside.
                      if (inside || frustum.Visible(s.entries[static_cast<size_t>(id)].bounds))
                          out.push_back(id);
                  });
    s.lastTests = x->tree.LastQueryTests();
}

// The result is a live list that Add and Remove change, so it should not be iterated across
// either.
const std::vector<int32_t>& RenderIndex::Dynamic(const Scene& scene) {
    static const std::vector<int32_t> none;
    IndexedScene* x = FindScene(S(), scene);
    return x ? x->dynamic : none;
}

const IndexEntry& RenderIndex::Entry(int32_t id) {
    return S().entries[static_cast<size_t>(id)];
}

int RenderIndex::MeshRendererCount(const Scene& scene) {
    IndexedScene* x = FindScene(S(), scene);
    return x ? static_cast<int>(x->meshes.size()) : 0;
}

uint64_t RenderIndex::BoundsUpdates() {
    return S().boundsUpdates;
}

int RenderIndex::LastQueryTests() {
    return S().lastTests;
}

}  // namespace Engine
