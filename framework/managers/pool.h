#pragma once
// A pool of copies of one template node. Slots 0..index of `elements` are handed out, the rest
// are free; a copy's poolIndex is always its slot. Handing out takes the slot after `index`
// (growing by one copy when all are out), taking back swaps the returned copy with the last
// handed-out one, so copies are reused most-recently-returned first. After warm-up neither
// allocates.
#include <cstdint>
#include <functional>
#include <vector>

#include "framework/entities/node.h"

namespace Tolvar {

// Marker of node classes whose templates get a pool at start-up.
class IPoolable {
public:
    virtual ~IPoolable() = default;
};

class Pool {
public:
    // Makes one fresh copy of the reference (not handed out).
    using Cloner = std::function<Entities::Node*(Entities::Node& reference)>;

    // index -1, empty lists, then CreateStartElements().
    Pool(Entities::Node& reference, Cloner clone);
    Pool(const Pool&) = delete;
    Pool& operator=(const Pool&) = delete;

    // reference.GetPoolStartElementsCount() copies, the count re-asked before each one.
    void CreateStartElements();
    // A new copy in the next slot; raises IPoolableInstantiated.
    Entities::Node* CreateElement();

    // Hands out the next free copy: preCreate(copy) first, then Create(true), SetPool, listed
    // as active, Subscribe().
    Entities::Node* Create() {
        return Create(+[](Entities::Node*) {});
    }
    // A preCreate that fails leaves the copy free again (inactive, detached) and propagates.
    template <class F>
    Entities::Node* Create(F&& preCreate) {
        Entities::Node* node = HandOut();
        try {
            preCreate(node);
        } catch (...) {
            Revoke(*node);
            throw;
        }
        node->Create(true);
        node->SetPool(this);
        activeElements.push_back(node);
        node->Subscribe();
        return node;
    }
    // Hands out without creating or subscribing (the caller does that later).
    Entities::Node* CreateSilently();
    // Takes the copy at slot i back (called by the copy's Destroy). A copy that is already free
    // stays where it is: returning it again would count it twice and hand it out twice.
    void Destroy(int32_t i);

    Entities::Node* Element() const { return elements[static_cast<size_t>(index)]; }
    Entities::Node* Element(int32_t slot) const { return elements[static_cast<size_t>(slot)]; }
    const std::vector<Entities::Node*>& GetElements() const { return elements; }
    const std::vector<Entities::Node*>& GetActiveElements() const { return activeElements; }
    Entities::Node* GetReference() const { return reference; }

    // Destroy() on every handed-out copy, then none is out.
    void Clear();
    void Pause();
    void Resume();
    void Swap(int32_t index1, int32_t index2);

    Entities::Node* reference;
    int32_t count = 0;
    int32_t index = -1;
    int32_t capacity = 0;

private:
    Entities::Node* HandOut();
    // The slot swap of a take-back: slot i trades places with the last handed-out slot.
    void Release(int32_t i);
    // Undoes a hand-out whose preparation failed.
    void Revoke(Entities::Node& node);

    std::vector<Entities::Node*> elements;        // copies; the scene owns their objects
    std::vector<Entities::Node*> activeElements;  // in hand-out order
    std::vector<Entities::Node*> snapshot;        // Clear()'s working copy, kept to stay allocation-free
    Cloner clone;
};

}  // namespace Tolvar
