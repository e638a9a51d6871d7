/*
 * Keeps stacks of idle scene objects keyed by mask text, and a registry that ties scene objects to
 * the controllers driving them. A request for a mask goes through MaskedPoolsManager to one
 * MaskedPool, which pops a waiting object or makes a new one. Each new object gets its controller
 * from ComponentControllersManager, whose registry owns it; the pools hold plain pointers, so the
 * registry must not be cleared while a pool is still in use. Both managers initialise once and can
 * be reset to initialise again.
 */
#include "framework/serialization/masked_pool.h"

#include <algorithm>
#include <map>
#include <stdexcept>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "framework/entities/node.h"
#include "framework/events/events.h"
#include "framework/serialization/serialization_config.h"
#include "framework/serialization/serialized_block_data.h"
#include "framework/serialization/transform_helper.h"

namespace Tolvar {

namespace {
// Throws instead of returning null, so callers can use the reference without a check.
Engine::Scene& CurrentScene() {
    Engine::Scene* scene = Engine::Scene::Current();
    if (!scene)
        throw std::runtime_error("Masked pools need a scene");
    return *scene;
}
}  // namespace

MaskedPool::MaskedPool(std::string componentsMaskStr, int elementsCount)
    : mask(std::move(componentsMaskStr)), startCount(elementsCount) {
    // Reads the member, because the parameter has already been moved from.
    parent = &CurrentScene().CreateObject("masked_pool_" + mask);
    // A negative count is clamped first: cast straight to size_t, -1 would ask for an enormous
    // reservation. The loop below then simply runs zero times.
    pooledObjects.reserve(static_cast<size_t>(std::max(elementsCount, 0)));
    for (int i = 0; i < elementsCount; ++i) Put(*CreateElement());
}

// Makes and registers an object but does not put it in the stack; the caller either puts it there
// or hands it out.
ComponentsController* MaskedPool::CreateElement() {
    Engine::SceneObject& o = CurrentScene().CreateObject("mask.element." + mask);
    // Counts objects handed out as well as waiting ones and is not lowered by Take, so Reserve can
    // compare its target with the total.
    ++created;
    o.GetTransform().ReserveChildren(childrenRoom);
    return ComponentControllersManager::GetNewMaskElementController(o, mask);
}

// The target is a total, not an addition. With 5 created, 3 of them waiting, and a count of 8, the
// stack gets room for 3 + 3 = 6 and three objects are made. A target at or below the total makes
// nothing, so repeated calls are harmless.
void MaskedPool::Reserve(int count, size_t children) {
    if (children > childrenRoom) {
        // Remembered so that objects made later get the same room; the loop then enlarges those
        // already waiting.
        childrenRoom = children;
        for (ComponentsController* c : pooledObjects) c->gameObject->GetTransform().ReserveChildren(children);
    }
    if (count > created)
        pooledObjects.reserve(pooledObjects.size() + static_cast<size_t>(count - created));
    while (created < count) Put(*CreateElement());
}

// There is no check for an object that is already waiting. Each one must be put back once per
// take, or two later takes would receive the same object.
void MaskedPool::Put(ComponentsController& controller) {
    // Switched off before it moves, so joining the (active) holder never wakes it up.
    controller.gameObject->SetActive(false);
    controller.gameObject->GetTransform().SetParent(&parent->GetTransform(), true);
    pooledObjects.push_back(&controller);
}

// An object from the stack comes out still inactive and still under the holder, so the caller has
// to place and activate it. An empty pool grows by one instead of failing.
ComponentsController* MaskedPool::Take() {
    if (pooledObjects.empty())
        return CreateElement();
    ComponentsController* c = pooledObjects.back();
    pooledObjects.pop_back();
    Engine::Transform& t = c->gameObject->GetTransform();
    if (t.ChildCount() > 0) {
        Engine::Log::Warning(c->gameObject->Name(), " has uncleared childs! Check it out.");
        // Index 0 is taken each time because detaching a child shortens the list and moves the
        // rest down. Leftover children would otherwise shift the sibling indexes of the next block
        // built on this object.
        while (t.ChildCount() > 0) {
            Engine::Transform* child = t.GetChild(0);
            child->SetParent(nullptr, true);
            Engine::Log::Warning(child->Object().Name(), " unparented");
        }
    }
    return c;
}

// A function-local static is built on first use, so the order in which other statics are set up
// does not matter.
std::unordered_map<std::string, std::unique_ptr<MaskedPool>>& MaskedPoolsManager::Pools() {
    static std::unordered_map<std::string, std::unique_ptr<MaskedPool>> pools;
    return pools;
}

void MaskedPoolsManager::Initialize() {
    once.Run([] {
        for (const auto& entry : SerializationConfigManager::GetComponentsMasksData()) {
            // Checked by hand because emplace would silently keep the first pool and drop the
            // second. FromJson already rejects duplicates, but a configuration given to SetConfig
            // need not have passed through it.
            if (Pools().count(entry.mask))
                throw std::runtime_error(std::string(SerializationConfigManager::ConfigPath) +
                                         ": the masked pool for mask " + entry.mask + " is configured twice");
            Pools().emplace(entry.mask, std::make_unique<MaskedPool>(entry.mask, entry.startElementsCount));
        }
    });
}

bool MaskedPoolsManager::HasPool(const std::string& mask) {
    Initialize();
    return Pools().count(mask) != 0;
}

MaskedPool& MaskedPoolsManager::GetPool(const std::string& mask) {
    Initialize();
    auto it = Pools().find(mask);
    if (it == Pools().end()) {
        // The message lists the component names behind the mask, which tell the reader more than
        // its raw text.
        std::string message = "No pool found for mask with components:\n";
        for (const auto* k : ComponentsMask(mask).GetContainedTypes()) message += k->name + "\n";
        throw std::runtime_error(message);
    }
    return *it->second;
}

ComponentsController* MaskedPoolsManager::Take(const std::string& mask) {
    return GetPool(mask).Take();
}

// The pool is chosen by the key text the controller carries; a text without a pool throws, as in
// Take.
void MaskedPoolsManager::Put(ComponentsController& controller) {
    GetPool(controller.keyMaskText).Put(controller);
}

// Takes the largest need of a single block, not the sum over blocks. If one block holds 3 elements
// of a mask and another 5, two copies ask for 5 * 2 = 10 objects.
void MaskedPoolsManager::Presize(const std::vector<const SerializedBlockData*>& blocks, int copies) {
    struct Need {
        int perBlock = 0;
        size_t children = 0;
    };
    std::unordered_map<std::string, Need> needs;
    // An ordered map, since the standard library has no hash for a vector key.
    std::map<std::vector<int32_t>, size_t> childCounts;
    for (const SerializedBlockData* block : blocks) {
        if (!block)
            continue;
        // Paths are relative to their own block, so counts from the previous block must not leak
        // in.
        childCounts.clear();
        std::unordered_map<std::string, int> counts;
        // Every element is a child of the element at its path less the last index ([-1]: the root).
        auto countChild = [&](const std::vector<int32_t>& path) {
            if (path.empty() || TransformHelper::IsRootPath(path))
                return;
            // Path {2, 0} adds a child to {2}, and path {3} adds one to the root {-1}.
            ++childCounts[path.size() == 1 ? std::vector<int32_t>{-1}
                                           : std::vector<int32_t>(path.begin(), path.end() - 1)];
        };
        // The stored lists (the combined element list may not be made yet).
        for (const auto& m : block->maskElementsData) countChild(m->pathToRootTransform);
        for (const auto& p : block->poolableElementsData) countChild(p->pathToRootTransform);
        // Needs the finished counts, so it runs after both lists are counted. An element without
        // an entry has no children and leaves the need as it is.
        for (const auto& m : block->maskElementsData) {
            ++counts[m->componentsMaskStr];
            Need& need = needs[m->componentsMaskStr];
            const auto it = childCounts.find(m->pathToRootTransform);
            if (it != childCounts.end())
                need.children = std::max(need.children, it->second);
        }
        for (const auto& [mask, n] : counts) needs[mask].perBlock = std::max(needs[mask].perBlock, n);
    }
    for (const auto& [mask, need] : needs) {
        if (!HasPool(mask))
            continue;  // a block using it fails with its own message when laid
        // Fewer than one copy counts as one. At 30 per block and 400 copies the product 12000 is
        // cut to 10000; takes beyond that create objects on demand.
        const int want =
            std::min(need.perBlock * std::max(copies, 1), SerializationRuntimeConfig::maxStartElementsCount);
        GetPool(mask).Reserve(want, need.children);
    }
}

// Drops only the pools' pointers: the scene objects and their controllers belong elsewhere. The
// fresh guard lets Initialize run again.
void MaskedPoolsManager::Reset() {
    Pools().clear();
    once = InitOnce{};
}

std::unordered_map<Engine::SceneObject*,
                   std::unique_ptr<ComponentControllersManager::ComponentsControllerGroup>>&
ComponentControllersManager::Groups() {
    static std::unordered_map<Engine::SceneObject*, std::unique_ptr<ComponentsControllerGroup>> groups;
    return groups;
}

namespace {
// Lists a parent before its children. A with children B and C, where B has child D, gives A, B, D,
// C; stored value lists are matched to controllers by this position.
void PreOrder(Engine::SceneObject& o, std::vector<Engine::SceneObject*>& out) {
    out.push_back(&o);
    for (Engine::Transform* c : o.GetTransform().Children()) PreOrder(c->Object(), out);
}
}  // namespace

ComponentControllersManager::ComponentsControllerGroup& ComponentControllersManager::AddController(
    Engine::SceneObject& object) {
    auto group = std::make_unique<ComponentsControllerGroup>();
    std::vector<Engine::SceneObject*> objects;
    PreOrder(object, objects);
    for (Engine::SceneObject* o : objects)
        group->controllers.push_back(std::make_unique<ComponentsController>(*o));
    // The walk lists the object itself first, so the front exists and is its own controller.
    group->mainController = group->controllers.front().get();
    auto& slot = Groups()[&object];
    // Registering an object again destroys its earlier group, and pointers to the old controllers
    // become invalid.
    slot = std::move(group);
    return *slot;
}

// Leaves the controllers list empty and owns the single controller through ownedMain, so values
// for such an object go through the single-element SetValues.
ComponentsController* ComponentControllersManager::GetNewMaskElementController(Engine::SceneObject& object,
                                                                               const std::string& mask) {
    auto group = std::make_unique<ComponentsControllerGroup>();
    group->ownedMain = std::make_unique<ComponentsController>(ComponentsMask(mask), object);
    group->mainController = group->ownedMain.get();
    ComponentsController* main = group->mainController;
    Groups()[&object] = std::move(group);
    return main;
}

ComponentsController* ComponentControllersManager::GetMainController(Engine::SceneObject& object) {
    auto it = Groups().find(&object);
    return it == Groups().end() ? nullptr : it->second->mainController;
}

// Unlike GetMainController, which returns null for an unknown object, this registers one on
// demand, covering the hierarchy as it stands at that moment.
ComponentControllersManager::ComponentsControllerGroup&
ComponentControllersManager::GetComponentsControllerGroup(Engine::SceneObject& object) {
    auto it = Groups().find(&object);
    if (it != Groups().end())
        return *it->second;
    return AddController(object);
}

void ComponentControllersManager::Initialize() {
    once.Run([] {
        Events::IPoolableInstantiated.Subscribe(&ComponentControllersManager::OnPoolableInstantiated);
    });
}

void ComponentControllersManager::OnPoolableInstantiated(Entities::Node* entity) {
    if (!entity)
        return;
    for (const auto* k : ComponentsMask::componentTypes()) {
        // Kinds are compared by address, so a null entry in the table never matches.
        if (k == &entity->Kind()) {
            AddController(entity->Object());
            return;
        }
    }
}

// Clearing the groups destroys every registered controller. Unsubscribing keeps a later Initialize
// from leaving the handler subscribed twice.
void ComponentControllersManager::Reset() {
    Groups().clear();
    once = InitOnce{};
    Events::IPoolableInstantiated.Unsubscribe(&ComponentControllersManager::OnPoolableInstantiated);
}

void ComponentControllersManager::ComponentsControllerGroup::SetValues(
    const std::vector<MaskElementData>& data, Engine::SceneObject* root) {
    // Values pair with controllers by position, so a different count means the hierarchy is not
    // the one stored; nothing is written then.
    if (data.size() != controllers.size()) {
        Engine::Log::Error("Not suitable data to set for ComponentsControllerGroup ",
                           mainController->gameObject->Name());
        return;
    }
    for (size_t i = 0; i < data.size(); ++i) {
        // Set first, so the root is in place when the values are written.
        controllers[i]->root = root;
        controllers[i]->SetValues(data[i]);
    }
}

void ComponentControllersManager::ComponentsControllerGroup::SetValues(const MaskElementData& data,
                                                                       Engine::SceneObject* root) {
    mainController->root = root;
    mainController->SetValues(data);
}

}  // namespace Tolvar
