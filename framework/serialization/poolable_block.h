#pragma once
// The live counterpart of a block description: a pooled entity that, each time it is handed out,
// builds the described hierarchy under itself from masked-pool objects and pooled entities,
// writes the stored values, and on release returns every part to its pool.
#include <vector>

#include "engine/core/vector.h"
#include "framework/entities/node.h"
#include "framework/managers/pool.h"

namespace Engine {
class MeshFilter;
class MeshRenderer;
}  // namespace Engine

namespace Tolvar {

class SerializedBlockData;
class ComponentsController;
struct MaskElementData;
struct PoolableElementData;

class PoolableBlock : public Entities::Node, public IPoolable {
public:
    static constexpr int poolStartElementsCount = 100;

    // A build that fails returns everything it took (the block included) and throws a
    // DataError naming the description's file and, where there is one, the element.
    static PoolableBlock* Create(const SerializedBlockData& data);
    static PoolableBlock* Create(Engine::Vector3 position, const SerializedBlockData& data);
    // `eulerAngles` in degrees.
    static PoolableBlock* Create(Engine::Vector3 position, Engine::Vector3 eulerAngles,
                                 const SerializedBlockData& data);

    Engine::Vector4 size;
    Engine::MeshFilter* combinedMeshFilter = nullptr;
    Engine::MeshRenderer* combinedMeshRenderer = nullptr;
    std::vector<ComponentsController*> maskPoolControllers;
    std::vector<Entities::Node*> nodePoolElements;

    // The set-up step of a fresh copy: room in both lists, so that not even a copy's first build
    // grows them (that build runs before the copy's first activation).
    PoolableBlock();
    void Awake() override;
    virtual void CreateChildren();
    virtual void DestroyChildren();
    virtual void CreateMaskChildren();
    virtual void CreateNodeChildren();
    virtual void Reset();
    // After a failed build: every controller and entity taken so far goes back to its pool.
    void ReleaseParts();
    void OnCreate() override;
    void OnDestroy() override;
    int GetPoolStartElementsCount() override { return poolStartElementsCount; }

    void Generate(const SerializedBlockData& blockData);
    void AddPoolElement(const PoolableElementData& data, Engine::SceneObject& root);
    void AddMaskElement(const MaskElementData& data, Engine::SceneObject& root);
    void InitializeCombinedData(const SerializedBlockData& blockData);

    // The block root (the object built from the element with path [-1]), or nullptr when idle.
    Engine::SceneObject* Root() const;
};

}  // namespace Tolvar
