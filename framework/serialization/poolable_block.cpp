/*
 * Builds a live block from its stored description and takes it apart again. Create borrows a block
 * from its pool, and Generate takes one pooled object or entity per stored element, hangs it in
 * place and writes the stored values once the hierarchy is complete. The two lists of borrowed
 * parts are the record of what must go back: DestroyChildren returns them on a normal release,
 * ReleaseParts after a failed build. Generate expects both lists to be empty, because it pairs
 * them with the description by position.
 */
#include "framework/serialization/poolable_block.h"

#include <stdexcept>

#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "framework/helpers/data_error.h"
#include "framework/managers/pools_manager.h"
#include "framework/serialization/masked_pool.h"
#include "framework/serialization/serialized_block_data.h"
#include "framework/serialization/serializers/transform_serializer.h"
#include "framework/serialization/transform_helper.h"

namespace Tolvar {

PoolableBlock* PoolableBlock::Create(const SerializedBlockData& data) {
    return Create({}, {}, data);
}

PoolableBlock* PoolableBlock::Create(Engine::Vector3 position, const SerializedBlockData& data) {
    return Create(position, {}, data);
}

PoolableBlock* PoolableBlock::Create(Engine::Vector3 position, Engine::Vector3 eulerAngles,
                                     const SerializedBlockData& data) {
    // The order of the steps matters. Generate fills the lists that the later steps walk; entities
    // are created before the block is moved to its place, mask controllers after it, so only the
    // latter see the final position in their create step.
    return Managers::PoolsManager::CreateElement<PoolableBlock>([&](Entities::Node* node) {
        auto* block = static_cast<PoolableBlock*>(node);
        try {
            block->Generate(data);
            block->Activate();
            block->CreateNodeChildren();
            block->GetTransform().SetPosition(position);
            block->GetTransform().SetEulerAngles(eulerAngles);
            block->CreateMaskChildren();
        } catch (const std::exception& e) {
            // Everything taken goes back; the block pool gives the block's own slot back.
            block->ReleaseParts();
            // A DataError already names its file and goes on unchanged; anything else is wrapped
            // so that it names the description's source.
            if (dynamic_cast<const DataError*>(&e))
                throw;
            throw DataError(data.Source(), "", e.what());
        }
    });
}

namespace {

// Runs one step of a build; a failure names the element (by its index path) and the file.
template <class F>
void AtElement(const SerializedBlockData& data, const std::vector<int32_t>& path, F&& step) {
    try {
        step();
    } catch (const DataError&) {
        // Passed on as it is, since wrapping would bury the more exact place it already names.
        throw;
    } catch (const std::exception& e) {
        throw DataError(data.Source(), "", "element " + TransformHelper::PathText(path) + ": " + e.what());
    }
}

// RestoreHierarchy appends; under a pooled entity whose template brings children the appended
// place may differ from the stored index, and every later path would then point elsewhere.
void RequireStoredIndex(const Engine::SceneObject& root, const Engine::SceneObject& child,
                        const std::vector<int32_t>& path) {
    // The root has no stored sibling index to compare.
    if (path.empty() || TransformHelper::IsRootPath(path))
        return;
    const int index = child.GetTransform().GetSiblingIndex();
    // With stored path {2, 0} and a parent whose template already has one child, the appended
    // object lands at index 1 instead of 0, and the build stops here.
    if (index != path.back())
        throw std::out_of_range("Index path " + TransformHelper::PathText(path) +
                                " leaves the hierarchy of " + root.Name() + ": the object lands at index " +
                                std::to_string(index));
}

}  // namespace

// Blocks with more parts than this still work: the lists grow once, and clear() keeps their
// capacity for later builds.
PoolableBlock::PoolableBlock() {
    maskPoolControllers.reserve(64);
    nodePoolElements.reserve(16);
}

void PoolableBlock::Awake() {
    Node::Awake();
    combinedMeshFilter = GetComponent<Engine::MeshFilter>();
    combinedMeshRenderer = GetComponent<Engine::MeshRenderer>();
}

void PoolableBlock::OnCreate() {}

// Ends with both lists empty, which the next Generate relies on.
void PoolableBlock::OnDestroy() {
    Node::OnDestroy();
    Reset();
    DestroyChildren();
}

void PoolableBlock::Reset() {
    GetTransform().SetPositionAndRotation({}, Engine::Quaternion::Identity());
}

// Create does not use this: it runs the two halves itself in the opposite order, with the
// placement between them.
void PoolableBlock::CreateChildren() {
    CreateMaskChildren();
    CreateNodeChildren();
}

void PoolableBlock::CreateMaskChildren() {
    for (ComponentsController* c : maskPoolControllers) c->Create();
}

void PoolableBlock::CreateNodeChildren() {
    for (Entities::Node* n : nodePoolElements) {
        // Entities were taken silently in AddPoolElement, so their create step happens here,
        // followed by the subscription that DestroyChildren undoes.
        n->Create(true);
        n->Subscribe();
    }
}

// A build can stop at any step, so each part is asked whether it was created before its destroy
// step runs. DestroyChildren skips that question because it follows a finished build.
void PoolableBlock::ReleaseParts() {
    for (ComponentsController* c : maskPoolControllers) {
        // A controller without a node, or with one not yet created, goes straight back to its
        // pool.
        if (c->node && c->node->isCreated)
            c->Destroy();
        MaskedPoolsManager::Put(*c);
    }
    for (Entities::Node* n : nodePoolElements) {
        if (n->isCreated) {
            n->Destroy();
            n->Unsubscribe();
        } else {
            n->Destroy(false);  // taken silently: back to its pool without its destroy hook
        }
    }
    maskPoolControllers.clear();
    nodePoolElements.clear();
    // The failure may have come after the block was placed, so the position is cleared for the
    // next use.
    Reset();
}

void PoolableBlock::DestroyChildren() {
    for (ComponentsController* c : maskPoolControllers) {
        c->Destroy();
        // Put moves the object under its pool's holder, so the hierarchy comes apart one element
        // at a time, the root first with whatever still hangs beneath it.
        MaskedPoolsManager::Put(*c);
    }
    for (Entities::Node* n : nodePoolElements) {
        n->Destroy();
        n->Unsubscribe();
    }
    maskPoolControllers.clear();
    nodePoolElements.clear();
}

// The front is the root because Generate lists it before any other mask element.
Engine::SceneObject* PoolableBlock::Root() const {
    return maskPoolControllers.empty() ? nullptr : maskPoolControllers.front()->gameObject;
}

void PoolableBlock::Generate(const SerializedBlockData& blockData) {
    size = blockData.size;
    // Checked before anything is taken, since every other element is placed relative to this root.
    if (blockData.maskElementsData.empty() ||
        !TransformHelper::IsRootPath(blockData.maskElementsData.front()->pathToRootTransform))
        throw DataError(blockData.Source(), "maskElementsData", "has no root element (index path [-1])");
    const MaskElementData& rootData = *blockData.maskElementsData.front();
    ComponentsController* rootController = nullptr;
    AtElement(blockData, rootData.pathToRootTransform,
              [&] { rootController = MaskedPoolsManager::Take(rootData.componentsMaskStr); });
    // Listed at once, so that a failure in any later step still returns it.
    maskPoolControllers.push_back(rootController);
    Engine::SceneObject& root = *rootController->gameObject;
    root.GetTransform().SetParent(&GetTransform(), false);
    rootController->root = &root;

    // Index 0 is the root taken above, so the combined list must begin with it. Objects are
    // appended, so parents must come before their children and siblings in index order, as in {0},
    // {0, 0}, {1}; otherwise RequireStoredIndex fails the build.
    for (size_t i = 1; i < blockData.elementsData.size(); ++i) {
        const ElementDataBase* element = blockData.elementsData[i];
        AtElement(blockData, element->pathToRootTransform, [&] {
            // This answer alone picks the cast, so it has to agree with the element's real type.
            if (element->IsPoolable())
                AddPoolElement(static_cast<const PoolableElementData&>(*element), root);
            else
                AddMaskElement(static_cast<const MaskElementData&>(*element), root);
        });
    }
    // Values go in only now, so index paths inside them resolve against the finished hierarchy.
    for (size_t j = 0; j < blockData.poolableElementsData.size() && j < nodePoolElements.size(); ++j) {
        // Entity j belongs to entry j only while the combined list keeps poolable elements in the
        // same order as their own list. The same holds for mask elements below, where the root
        // fills slot 0 in both lists.
        const PoolableElementData& p = *blockData.poolableElementsData[j];
        // Without saved values the entity keeps its own state; its transform was already applied
        // in AddPoolElement.
        if (!p.isValuesSaved)
            continue;
        AtElement(blockData, p.pathToRootTransform, [&] {
            ComponentControllersManager::GetComponentsControllerGroup(nodePoolElements[j]->Object())
                .SetValues(p.mainElementsValues, &root);
        });
    }
    for (size_t j = 0; j < blockData.maskElementsData.size() && j < maskPoolControllers.size(); ++j) {
        const MaskElementData& m = *blockData.maskElementsData[j];
        AtElement(blockData, m.pathToRootTransform, [&] { maskPoolControllers[j]->SetValues(m); });
    }
    InitializeCombinedData(blockData);
}

void PoolableBlock::AddPoolElement(const PoolableElementData& data, Engine::SceneObject& root) {
    // Looked up before anything is taken, so an unknown type name leaves nothing to return.
    const Engine::ComponentKind* kind = Engine::ComponentKinds::Find(data.typeName);
    if (!kind)
        throw std::runtime_error("Pool of type <b>" + data.typeName + "</b> is not found.");
    Entities::Node* entity = Managers::PoolsManager::CreateElementSilently(kind->type);
    // Listed before anything else can fail, so a failed build returns it too.
    nodePoolElements.push_back(entity);
    TransformHelper::RestoreHierarchy(root, entity->Object(), data.pathToRootTransform);
    RequireStoredIndex(root, entity->Object(), data.pathToRootTransform);
    // Applied after the entity has been attached, so that the change of parent cannot disturb the
    // stored transform.
    TransformSerializer::Apply(data.transformData, entity->GetTransform());
}

// Only takes and places the object; its values wait until Generate has finished the hierarchy.
void PoolableBlock::AddMaskElement(const MaskElementData& data, Engine::SceneObject& root) {
    ComponentsController* c = MaskedPoolsManager::Take(data.componentsMaskStr);
    maskPoolControllers.push_back(c);
    c->SetHierarchy(root, data.pathToRootTransform);
    RequireStoredIndex(root, *c->gameObject, data.pathToRootTransform);
}

void PoolableBlock::InitializeCombinedData(const SerializedBlockData& blockData) {
    // A copy's first build runs before its Awake (Generate precedes Activate), so look them up here too.
    if (!combinedMeshFilter)
        combinedMeshFilter = GetComponent<Engine::MeshFilter>();
    if (!combinedMeshRenderer)
        combinedMeshRenderer = GetComponent<Engine::MeshRenderer>();
    // A block lacking either component cannot show a combined mesh, and the build goes on without
    // one.
    if (!combinedMeshFilter || !combinedMeshRenderer)
        return;
    // A mesh without vertices is treated like no mesh at all.
    const bool hasMesh = blockData.combinedStaticsMesh && !blockData.combinedStaticsMesh->vertices.empty();
    if (hasMesh) {
        // Passes a plain pointer while the description keeps ownership, so the description must
        // outlive the block's use of the mesh.
        combinedMeshFilter->sharedMesh = blockData.combinedStaticsMesh.get();
        combinedMeshRenderer->SetSharedMaterial(blockData.combinedStaticsMaterial);
    } else {
        // Blocks are reused, so without this one built from a description with no combined mesh
        // would still show the previous one.
        combinedMeshFilter->sharedMesh = nullptr;
        combinedMeshRenderer->SetSharedMaterial(nullptr);
    }
}

}  // namespace Tolvar
