#pragma once
// One pool per IPoolable template under "Prefabs/", keyed by the template's exact node class.
// Initialised before the first scene loads (it needs a current scene for the copies).
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/random.h"
#include "framework/managers/pool.h"

namespace Tolvar::Managers {

class PoolsManager {
public:
    // Once: a pool (with its start copies) for every IPoolable template, in resource order.
    // Two templates of one class fail.
    static void Initialize();

    // The pool of exactly this class; fails with "Pool of type <b>{0}</b> is not found." followed by
    // the folder where its template belongs.
    static Pool& GetPool(std::type_index type);
    template <class T>
    static Pool& GetPool() {
        Initialize();
        const auto it = S().poolsByTypes.find(typeid(T));
        if (it == S().poolsByTypes.end()) throw std::out_of_range("The given key was not present in the dictionary.");
        return *it->second;
    }
    // Pools whose template is of class T or derives from it, in creation order (cached per T).
    template <class T>
    static const std::vector<Pool*>& GetPools() {
        Initialize();
        auto& cache = S().poolsCollectionsByTypes;
        if (const auto it = cache.find(typeid(T)); it != cache.end()) return it->second;
        std::vector<Pool*> found;
        for (const auto& pool : S().pools)
            if (dynamic_cast<T*>(pool->GetReference())) found.push_back(pool.get());
        return cache.emplace(typeid(T), std::move(found)).first->second;
    }
    template <class T>
    static Pool& GetRandomPool() {
        const auto& pools = GetPools<T>();
        if (pools.empty()) throw std::out_of_range("No pools of the requested class");
        return *pools[static_cast<size_t>(Engine::Random::Range(0, static_cast<int>(pools.size())))];
    }

    template <class F>
    static Entities::Node* CreateElement(std::type_index type, F&& preCreate) {
        return GetPool(type).Create(std::forward<F>(preCreate));
    }
    static Entities::Node* CreateElement(std::type_index type) { return GetPool(type).Create(); }
    template <class T, class F>
    static T* CreateElement(F&& preCreate) {
        return static_cast<T*>(GetPool<T>().Create(std::forward<F>(preCreate)));
    }
    template <class T>
    static T* CreateElement() {
        return static_cast<T*>(GetPool<T>().Create());
    }
    static Entities::Node* CreateElementSilently(std::type_index type) { return GetPool(type).CreateSilently(); }
    template <class T>
    static T* CreateRandomElement() {
        return dynamic_cast<T*>(GetRandomPool<T>().Create());
    }

    // Snapshots of T's pool (all copies / handed out) and of every pool of GetPools<T>().
    template <class T>
    static std::vector<T*> GetPoolElements() {
        return Cast<T>(GetPool<T>().GetElements());
    }
    template <class T>
    static std::vector<T*> GetPoolActiveElements() {
        return Cast<T>(GetPool<T>().GetActiveElements());
    }
    template <class T>
    static std::vector<T*> GetPoolsElements() {
        std::vector<T*> out;
        for (Pool* pool : GetPools<T>()) Append(out, pool->GetElements());
        return out;
    }
    template <class T>
    static std::vector<T*> GetPoolsActiveElements() {
        std::vector<T*> out;
        for (Pool* pool : GetPools<T>()) Append(out, pool->GetActiveElements());
        return out;
    }
    // A random handed-out copy; nullptr when none is out.
    template <class T>
    static T* GetPoolRandomActiveElement() {
        return RandomOf(GetPoolActiveElements<T>());
    }
    template <class T>
    static T* GetPoolsRandomActiveElement() {
        return RandomOf(GetPoolsActiveElements<T>());
    }
    template <class T>
    static void ClearPool() {
        GetPool<T>().Clear();
    }
    template <class T>
    static void ClearPools() {
        for (Pool* pool : GetPools<T>()) pool->Clear();
    }

    // The IPoolable templates under "Prefabs/" (their reference nodes).
    static std::vector<Entities::Node*> GetPoolable();
    static const std::vector<std::unique_ptr<Pool>>& pools() { return S().pools; }

    static void ResetForTests();

private:
    struct State {
        bool initialized = false;
        std::vector<std::unique_ptr<Pool>> pools;
        std::map<std::type_index, Pool*> poolsByTypes;
        std::map<std::type_index, std::vector<Pool*>> poolsCollectionsByTypes;
    };
    static State& S();

    template <class T>
    static void Append(std::vector<T*>& out, const std::vector<Entities::Node*>& nodes) {
        for (Entities::Node* n : nodes)
            if (T* t = dynamic_cast<T*>(n)) out.push_back(t);
    }
    template <class T>
    static std::vector<T*> Cast(const std::vector<Entities::Node*>& nodes) {
        std::vector<T*> out;
        out.reserve(nodes.size());
        Append(out, nodes);
        return out;
    }
    template <class T>
    static T* RandomOf(const std::vector<T*>& items) {
        if (items.empty()) return nullptr;
        return items[static_cast<size_t>(Engine::Random::Range(0, static_cast<int>(items.size())))];
    }
};

}  // namespace Tolvar::Managers
