#pragma once
// Pools of bare scene objects keyed by the text form of their component-kind mask, and the
// controllers registered for every pooled object and pooled entity hierarchy.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "framework/director/init_once.h"
#include "framework/serialization/components_controller.h"

namespace Tolvar {

class SerializedBlockData;

class MaskedPool {
public:
    MaskedPool(std::string componentsMaskStr, int elementsCount);

    ComponentsController* CreateElement();
    void Put(ComponentsController& controller);
    ComponentsController* Take();

    const std::string& currentMask() const { return mask; }
    size_t Waiting() const { return pooledObjects.size(); }
    int startElementsCount() const { return startCount; }
    // Objects this pool has made (waiting or handed out).
    int Created() const { return created; }
    // Makes objects until `count` exist, each with room for `children` children, so blocks laid
    // later take and fill them without allocating.
    void Reserve(int count, size_t children);

private:
    std::string mask;
    std::vector<ComponentsController*> pooledObjects;  // a stack: last in, first out
    Engine::SceneObject* parent = nullptr;
    int startCount = 0;
    int created = 0;
    size_t childrenRoom = 0;
};

class MaskedPoolsManager {
public:
    // Once: creates the configured pools in order, each pre-filled with its start count; a mask
    // listed twice fails. Start-up runs it (the framework managers' list), so no block build
    // has to fill a pool; a first use before start-up initialises early.
    static void Initialize();
    static MaskedPool& GetPool(const std::string& mask);
    static ComponentsController* Take(const std::string& mask);
    static void Put(ComponentsController& controller);
    static bool HasPool(const std::string& mask);
    // Sizes the pools for `blocks` (loaded descriptions) with up to `copies` blocks laid at once:
    // each mask's pool gets the most elements of that mask one block holds times `copies`, and
    // each object room for the most children an element of its mask has. Load time, not play.
    static void Presize(const std::vector<const SerializedBlockData*>& blocks, int copies);
    static void Reset();

private:
    static std::unordered_map<std::string, std::unique_ptr<MaskedPool>>& Pools();
    static inline InitOnce once;
};

class ComponentControllersManager {
public:
    struct ComponentsControllerGroup {
        std::vector<std::unique_ptr<ComponentsController>> controllers;
        ComponentsController* mainController = nullptr;
        std::unique_ptr<ComponentsController> ownedMain;  // for bare objects (no controllers array)

        void SetValues(const std::vector<MaskElementData>& data, Engine::SceneObject* root);
        void SetValues(const MaskElementData& data, Engine::SceneObject* root);
    };

    // Registers a group over the object's whole hierarchy (pre-order, inactive objects included).
    static ComponentsControllerGroup& AddController(Engine::SceneObject& object);
    static ComponentsController* GetNewMaskElementController(Engine::SceneObject& object,
                                                             const std::string& mask);
    static ComponentsController* GetMainController(Engine::SceneObject& object);
    static ComponentsControllerGroup& GetComponentsControllerGroup(Engine::SceneObject& object);
    // Once: subscribes to new entity-pool copies; those of configured kinds get controllers.
    static void Initialize();
    static void OnPoolableInstantiated(Entities::Node* entity);
    static void Reset();

private:
    static std::unordered_map<Engine::SceneObject*, std::unique_ptr<ComponentsControllerGroup>>& Groups();
    static inline InitOnce once;
};

}  // namespace Tolvar
