/*
 * Runs a node through its life: Create activates it and calls the hook, Destroy deactivates it,
 * hands it back to its pool and calls the hook, and pause, resume and subscription spread to the
 * nodes below. The isCreated and isPaused flags turn repeated calls into no-ops, apart from
 * Destroy(false), which goes ahead regardless. SetPoolReturn has to be called before a pooled node
 * is destroyed, or the node is only logged as an error.
 */
#include "framework/entities/node.h"

#include <memory>
#include <stdexcept>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"

namespace Tolvar::Entities {

namespace {

// Nodes below `self` (not `self`), gathered into a scratch list reused per nesting depth: a
// destroy reaches the nodes below, whose destroy may gather again, and none of it may allocate
// once warm (pools destroy and create nodes during play).
class NodesBelow {
public:
    NodesBelow(const Node& self, bool includeInactive) {
        // The outermost gather uses buffers[0], and one started inside its loop uses buffers[1].
        // Each list sits behind a unique_ptr, so growing the outer vector does not move a list
        // that an outer loop is still walking.
        if (static_cast<size_t>(depth) == buffers.size()) buffers.push_back(std::make_unique<std::vector<Node*>>());
        list = buffers[static_cast<size_t>(depth++)].get();
        list->clear();
        for (Engine::Transform* child : self.GetTransform().Children())
            child->Object().GetComponentsInChildren<Node>(*list, includeInactive);
    }
    // Gives the list back with its capacity kept. Instances must end in the reverse order of their
    // creation, which local variables guarantee.
    ~NodesBelow() {
        list->clear();
        --depth;
    }
    // A copy would lower depth a second time.
    NodesBelow(const NodesBelow&) = delete;
    NodesBelow& operator=(const NodesBelow&) = delete;
    std::vector<Node*>::iterator begin() { return list->begin(); }
    std::vector<Node*>::iterator end() { return list->end(); }

private:
    static inline std::vector<std::unique_ptr<std::vector<Node*>>> buffers;
    static inline int depth = 0;
    std::vector<Node*>* list;
};

}  // namespace

Node* Node::Create(bool action) {
    if (isCreated) return this;
    // Set before activation, so a Start that follows finds the node created and neither repeats
    // OnCreate nor applies disableOnStart.
    isCreated = true;
    Activate();
    if (action) {
        ResetVelocity();
        OnCreate();
    }
    return this;
}

// With action false the check is skipped, which lets Start switch off a node that was not created
// yet.
Node* Node::Destroy(bool action) {
    if (!isCreated && action) return this;
    isCreated = false;
    // Comes before the pool return, so the node does not go back with audio nodes still attached.
    RemoveAudioNodes();
    Deactivate();
    if (isPooled) {
        if (pool && poolReturn) poolReturn(*pool, poolIndex);
        else Engine::Log::Error("Node ", Object().Name(), " is pooled but has no pool to return to");
    }
    if (action) OnDestroy();
    return this;
}

void Node::Activate() { Object().SetActive(true); }
void Node::Deactivate() { Object().SetActive(false); }

void Node::SubscribeChildren() {
    NodesBelow below(*this, true);
    for (Node* n : below) n->Subscribe();
}

void Node::UnsubscribeChildren() {
    NodesBelow below(*this, true);
    for (Node* n : below) n->Unsubscribe();
}

void Node::SaveTransform() {
    if (!saveTransforms) return;
    savedPosition = GetPosition();
    savedRotation = GetTransform().LocalEulerAngles();
    isTransformsSaved = true;
}

void Node::ResetTransform() {
    if (!saveTransforms) throw std::logic_error("??");
    // The first reset with nothing saved takes the current placement as the one to return to.
    if (!isTransformsSaved) SaveTransform();
    SetPosition(savedPosition);
    GetTransform().SetLocalEulerAngles(savedRotation);
}

void Node::RemoveAudioNodes() {
    NodesBelow below(*this, true);
    for (Node* n : below) {
        if (!n->IsAudioNode()) continue;
        n->Destroy(true);
        // Detaching during the loop is fine because the loop walks the gathered list, not the live
        // children.
        n->GetTransform().SetParent(nullptr);
    }
}

// The flag is set before going down because nodes are reached more than once. In A > B > C, B
// pauses C, and A's own call on C then returns at once. Resume works the same way.
void Node::Pause() {
    if (isPaused) return;
    isPaused = true;
    PauseTweens();
    NodesBelow below(*this, false);
    for (Node* n : below) n->Pause();
}

void Node::Resume() {
    if (!isPaused) return;
    isPaused = false;
    ResumeTweens();
    NodesBelow below(*this, false);
    for (Node* n : below) n->Resume();
}

void Node::Start() {
    if (!isCreated && disableOnStart) Destroy(false);
    else Create(true);
}

// OnDisable has stopped the tweens, so an enabled node starts out unpaused.
void Node::OnEnable() { isPaused = false; }

void Node::OnDisable() { StopTweens(true, false); }

// The search starts at the parent, so the node does not find itself, and it passes over ancestors
// that carry no Node.
Node* Node::GetParent() const {
    Engine::Transform* parent = GetTransform().Parent();
    return parent ? parent->Object().GetComponentInParent<Node>(true) : nullptr;
}

void Node::SetParent(Node* parent, bool position) {
    GetTransform().SetParent(parent ? &parent->GetTransform() : nullptr, position);
}

void Node::SetLayer(int layer) { Object().SetLayer(layer); }
std::string Node::GetName() const { return Object().Name(); }
void Node::SetName(std::string name) { Object().SetName(std::move(name)); }

}  // namespace Tolvar::Entities
