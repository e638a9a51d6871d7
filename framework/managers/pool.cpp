/*
 * Keeps cloned nodes in one array split by `index`: slots 0 to `index` are handed out, and the
 * slots after it are free. Handing out moves the boundary up and clones only when no free slot is
 * left; returning swaps the node to the boundary and moves it down. Each node carries its slot
 * number, which has to follow every such swap, because returns find the node by it. activeElements
 * lists separately the nodes given out by CreateSilently.
 */
#include "framework/managers/pool.h"

#include <algorithm>

#include "engine/core/scene_object.h"
#include "framework/events/events.h"

namespace Tolvar {

namespace {
void ReturnToPool(Pool& pool, int32_t index) { pool.Destroy(index); }
}  // namespace

Pool::Pool(Entities::Node& reference, Cloner clone) : reference(&reference), clone(std::move(clone)) {
    // The callback is set on the Node class, not on one node; it receives the pool as an argument,
    // so the same function serves every pool.
    Entities::Node::SetPoolReturn(&ReturnToPool);
    CreateStartElements();
}

void Pool::CreateStartElements() {
    for (int i = 0; i < reference->GetPoolStartElementsCount(); ++i) CreateElement();
}

Entities::Node* Pool::CreateElement() {
    Entities::Node* copy = clone(*reference);
    // The capacity before the increment is the slot that the copy is about to take.
    copy->SetPoolIndex(capacity);
    elements.push_back(copy);
    ++capacity;
    // Room for the copy among the handed-out ones too, so a later hand-out does not allocate.
    activeElements.reserve(elements.size());
    snapshot.reserve(elements.size());
    Events::IPoolableInstantiated.Call(copy);
    return copy;
}

Entities::Node* Pool::HandOut() {
    ++count;
    ++index;
    // With capacity 3 and slots 0 to 2 out, index becomes 3 and a fourth element is cloned into
    // that slot.
    if (index >= capacity) CreateElement();
    return elements[static_cast<size_t>(index)];
}

Entities::Node* Pool::CreateSilently() {
    Entities::Node* node = HandOut();
    node->SetPool(this);
    activeElements.push_back(node);
    return node;
}

void Pool::Destroy(int32_t i) {
    // Slots past `index` are free (this covers index -1: nothing is out).
    if (i < 0 || i > index)
        return;
    Entities::Node* node = elements[static_cast<size_t>(i)];
    node->GetTransform().SetParent(nullptr, false);
    node->Unsubscribe();
    if (const auto it = std::find(activeElements.begin(), activeElements.end(), node); it != activeElements.end())
        activeElements.erase(it);
    Release(i);
}

// Fills the gap with the last handed-out node, so no elements are shifted. With index 4, releasing
// slot 1 moves the node from slot 4 to 1, puts the freed one in 4 and lowers index to 3. Callers
// must check that `i` is within 0 to `index`.
void Pool::Release(int32_t i) {
    Entities::Node* node = elements[static_cast<size_t>(i)];
    Entities::Node* last = elements[static_cast<size_t>(index)];
    std::swap(elements[static_cast<size_t>(i)], elements[static_cast<size_t>(index)]);
    last->SetPoolIndex(i);
    node->SetPoolIndex(index);
    --count;
    --index;
}

void Pool::Revoke(Entities::Node& node) {
    node.GetTransform().SetParent(nullptr, false);
    node.Object().SetActive(false);
    if (const auto it = std::find(activeElements.begin(), activeElements.end(), &node);
        it != activeElements.end())
        activeElements.erase(it);
    // Released only if the slot is handed out and really holds this node, so a node that is
    // already free does not move the boundary again.
    const int32_t slot = node.GetPoolIndex();
    if (slot >= 0 && slot <= index && elements[static_cast<size_t>(slot)] == &node)
        Release(slot);
}

void Pool::Clear() {
    // Iterates over a copy because destroying a node can come back through Destroy(int32_t), which
    // erases from activeElements and would invalidate the loop.
    snapshot.assign(activeElements.begin(), activeElements.end());
    for (Entities::Node* node : snapshot) node->Destroy();
    snapshot.clear();
    activeElements.clear();
    count = 0;
}

void Pool::Pause() {
    for (Entities::Node* node : activeElements) node->Pause();
}

void Pool::Resume() {
    for (Entities::Node* node : activeElements) node->Resume();
}

void Pool::Swap(int32_t index1, int32_t index2) {
    std::swap(elements[static_cast<size_t>(index1)], elements[static_cast<size_t>(index2)]);
}

}  // namespace Tolvar
