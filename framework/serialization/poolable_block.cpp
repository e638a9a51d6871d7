#include "framework/serialization/poolable_block.h"

#include <stdexcept>

#include "engine/render/material.h"
#include "engine/render/renderer.h"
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
    return Managers::PoolsManager::CreateElement<PoolableBlock>([&](Entities::Node* node) {
        auto* block = static_cast<PoolableBlock*>(node);
        block->Generate(data);
        block->Activate();
        block->CreateNodeChildren();
        block->GetTransform().SetPosition(position);
        block->GetTransform().SetEulerAngles(eulerAngles);
        block->CreateMaskChildren();
    });
}

void PoolableBlock::Awake() {
    Node::Awake();
    maskPoolControllers.reserve(64);
    nodePoolElements.reserve(16);
    combinedMeshFilter = GetComponent<Engine::MeshFilter>();
    combinedMeshRenderer = GetComponent<Engine::MeshRenderer>();
}

void PoolableBlock::OnCreate() {}

void PoolableBlock::OnDestroy() {
    Node::OnDestroy();
    Reset();
    DestroyChildren();
}

void PoolableBlock::Reset() {
    GetTransform().SetPositionAndRotation({}, Engine::Quaternion::Identity());
}

void PoolableBlock::CreateChildren() {
    CreateMaskChildren();
    CreateNodeChildren();
}

void PoolableBlock::CreateMaskChildren() {
    for (ComponentsController* c : maskPoolControllers) c->Create();
}

void PoolableBlock::CreateNodeChildren() {
    for (Entities::Node* n : nodePoolElements) {
        n->Create(true);
        n->Subscribe();
    }
}

void PoolableBlock::DestroyChildren() {
    for (ComponentsController* c : maskPoolControllers) {
        c->Destroy();
        MaskedPoolsManager::Put(*c);
    }
    for (Entities::Node* n : nodePoolElements) {
        n->Destroy();
        n->Unsubscribe();
    }
    maskPoolControllers.clear();
    nodePoolElements.clear();
}

Engine::SceneObject* PoolableBlock::Root() const {
    return maskPoolControllers.empty() ? nullptr : maskPoolControllers.front()->gameObject;
}

void PoolableBlock::Generate(const SerializedBlockData& blockData) {
    size = blockData.size;
    ComponentsController* rootController =
        MaskedPoolsManager::Take(blockData.maskElementsData.at(0)->componentsMaskStr);
    maskPoolControllers.push_back(rootController);
    Engine::SceneObject& root = *rootController->gameObject;
    root.GetTransform().SetParent(&GetTransform(), false);
    rootController->root = &root;

    for (size_t i = 1; i < blockData.elementsData.size(); ++i) {
        const ElementDataBase* element = blockData.elementsData[i];
        if (element->IsPoolable())
            AddPoolElement(static_cast<const PoolableElementData&>(*element), root);
        else
            AddMaskElement(static_cast<const MaskElementData&>(*element), root);
    }
    // Values go in only now, so index paths inside them resolve against the finished hierarchy.
    for (size_t j = 0; j < blockData.poolableElementsData.size() && j < nodePoolElements.size(); ++j) {
        const PoolableElementData& p = *blockData.poolableElementsData[j];
        if (!p.isValuesSaved)
            continue;
        ComponentControllersManager::GetComponentsControllerGroup(nodePoolElements[j]->Object())
            .SetValues(p.mainElementsValues, &root);
    }
    for (size_t j = 0; j < blockData.maskElementsData.size() && j < maskPoolControllers.size(); ++j)
        maskPoolControllers[j]->SetValues(*blockData.maskElementsData[j]);
    InitializeCombinedData(blockData);
}

void PoolableBlock::AddPoolElement(const PoolableElementData& data, Engine::SceneObject& root) {
    const Engine::ComponentKind* kind = Engine::ComponentKinds::Find(data.typeName);
    if (!kind)
        throw std::runtime_error("Pool of type <b>" + data.typeName + "</b> is not found.");
    Entities::Node* entity = Managers::PoolsManager::CreateElementSilently(kind->type);
    TransformHelper::RestoreHierarchy(root, entity->Object(), data.pathToRootTransform);
    TransformSerializer::Apply(data.transformData, entity->GetTransform());
    nodePoolElements.push_back(entity);
}

void PoolableBlock::AddMaskElement(const MaskElementData& data, Engine::SceneObject& root) {
    ComponentsController* c = MaskedPoolsManager::Take(data.componentsMaskStr);
    c->SetHierarchy(root, data.pathToRootTransform);
    maskPoolControllers.push_back(c);
}

void PoolableBlock::InitializeCombinedData(const SerializedBlockData& blockData) {
    // A copy's first build runs before its Awake (Generate precedes Activate), so look them up here too.
    if (!combinedMeshFilter)
        combinedMeshFilter = GetComponent<Engine::MeshFilter>();
    if (!combinedMeshRenderer)
        combinedMeshRenderer = GetComponent<Engine::MeshRenderer>();
    if (!combinedMeshFilter || !combinedMeshRenderer)
        return;
    const bool hasMesh = blockData.combinedStaticsMesh && !blockData.combinedStaticsMesh->vertices.empty();
    if (hasMesh) {
        combinedMeshFilter->sharedMesh = blockData.combinedStaticsMesh.get();
        combinedMeshRenderer->SetSharedMaterial(blockData.combinedStaticsMaterial);
    } else {
        combinedMeshFilter->sharedMesh = nullptr;
        combinedMeshRenderer->SetSharedMaterial(nullptr);
    }
}

}  // namespace Tolvar
