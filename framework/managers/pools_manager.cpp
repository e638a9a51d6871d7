/*
 * Builds one pool per poolable template the first time any is needed, then finds pools by exact
 * node class. Initialize takes its references from GetPoolable, and each pool makes copies of its
 * own reference through PrefabsManager::Clone. One static State holds everything: pools owns the
 * objects, poolsByTypes only points at them.
 */
#include "framework/managers/pools_manager.h"

#include "engine/core/kind.h"
#include "framework/managers/prefabs_manager.h"

namespace Tolvar::Managers {

PoolsManager::State& PoolsManager::S() {
    static State state;
    return state;
}

// Looks at one Node per template, the one its prototype root answers with, and casts across from
// it to IPoolable.
std::vector<Entities::Node*> PoolsManager::GetPoolable() {
    std::vector<Entities::Node*> out;
    for (Entities::Node* node : PrefabsManager::GetPrefabs<Entities::Node>())
        if (dynamic_cast<IPoolable*>(node)) out.push_back(node);
    return out;
}

// The flag is set before the loop, so a nested call made while pools are being built returns at
// once. An exception drops the whole State, flag included, so a later call starts from nothing.
void PoolsManager::Initialize() {
    State& s = S();
    if (s.initialized) return;
    s.initialized = true;
    try {
        for (Entities::Node* reference : GetPoolable()) {
            const std::type_index type(typeid(*reference));
            if (s.poolsByTypes.contains(type))
                throw std::invalid_argument("An item with the same key has already been added. Key: " +
                                            Engine::ComponentKinds::FullNameOf(typeid(*reference)));
            auto pool = std::make_unique<Pool>(*reference, [](Entities::Node& r) {
                return static_cast<Entities::Node*>(PrefabsManager::Clone(r));
            });
            s.poolsByTypes.emplace(type, pool.get());
            s.pools.push_back(std::move(pool));
        }
    } catch (...) {
        s = State{};
        throw;
    }
}

Pool& PoolsManager::GetPool(std::type_index type) {
    Initialize();
    const auto it = S().poolsByTypes.find(type);
    if (it == S().poolsByTypes.end()) {
        // The class name as the engine writes it ("Tolvar.Audio.Entities.Sound").
        std::string name = type.name();
        if (const auto* kind = Engine::ComponentKinds::Find(type))
            name = kind->fullName;
        throw std::out_of_range("Pool of type <b>" + name +
                                "</b> is not found. (no template of this class under " +
                                std::string(PrefabsManager::prefabsFolderName) + "/)");
    }
    return *it->second;
}

void PoolsManager::ResetForTests() { S() = State{}; }

}  // namespace Tolvar::Managers
