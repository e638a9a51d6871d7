#include "framework/entities/node.h"

#include <stdexcept>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"

namespace Tolvar::Entities {

namespace {

// Nodes below `self` (not `self`), inactive ones included or not.
std::vector<Node*> NodesBelow(const Node& self, bool includeInactive) {
    std::vector<Node*> nodes;
    for (Engine::Transform* child : self.GetTransform().Children())
        child->Object().GetComponentsInChildren<Node>(nodes, includeInactive);
    return nodes;
}

}  // namespace

Node* Node::Create(bool action) {
    if (isCreated) return this;
    isCreated = true;
    Activate();
    if (action) {
        ResetVelocity();
        OnCreate();
    }
    return this;
}

Node* Node::Destroy(bool action) {
    if (!isCreated && action) return this;
    isCreated = false;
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
    for (Node* n : NodesBelow(*this, true)) n->Subscribe();
}

void Node::UnsubscribeChildren() {
    for (Node* n : NodesBelow(*this, true)) n->Unsubscribe();
}

void Node::SaveTransform() {
    if (!saveTransforms) return;
    savedPosition = GetPosition();
    savedRotation = GetTransform().LocalEulerAngles();
    isTransformsSaved = true;
}

void Node::ResetTransform() {
    if (!saveTransforms) throw std::logic_error("??");
    if (!isTransformsSaved) SaveTransform();
    SetPosition(savedPosition);
    GetTransform().SetLocalEulerAngles(savedRotation);
}

void Node::RemoveAudioNodes() {
    for (Node* n : NodesBelow(*this, true)) {
        if (!n->IsAudioNode()) continue;
        n->Destroy(true);
        n->GetTransform().SetParent(nullptr);
    }
}

void Node::Pause() {
    if (isPaused) return;
    isPaused = true;
    PauseTweens();
    for (Node* n : NodesBelow(*this, false)) n->Pause();
}

void Node::Resume() {
    if (!isPaused) return;
    isPaused = false;
    ResumeTweens();
    for (Node* n : NodesBelow(*this, false)) n->Resume();
}

void Node::Start() {
    if (!isCreated && disableOnStart) Destroy(false);
    else Create(true);
}

void Node::OnEnable() { isPaused = false; }

void Node::OnDisable() { StopTweens(true, false); }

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
