#pragma once
// The audio services' view of the pools: a node kind's pool (failing with the pools' own
// message when its template is missing) and a walk over its handed-out nodes that tolerates
// nodes going back to the pool during the walk.
#include <typeinfo>

#include "framework/managers/pools_manager.h"

namespace Tolvar::Audio::Detail {

template <class T>
T* HandOut() {
    return static_cast<T*>(Managers::PoolsManager::GetPool(typeid(T)).Create());
}

// Newest first; fn may return the node to its pool. No pool (no template) means no nodes.
template <class T, class Fn>
void ForEachHandedOut(Fn&& fn) {
    for (Pool* pool : Managers::PoolsManager::GetPools<T>()) {
        if (typeid(*pool->GetReference()) != typeid(T))
            continue;
        const auto& active = pool->GetActiveElements();
        for (size_t i = active.size(); i-- > 0;) {
            if (i >= active.size())
                continue;
            fn(*static_cast<T*>(active[i]));
        }
    }
}

}  // namespace Tolvar::Audio::Detail
