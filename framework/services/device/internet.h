#pragma once
// Network reachability: 0 not reachable, 1 through the mobile data network, 2 through a local
// network. The engine answers unless a platform binding does (the last one bound answers).
#include <cstdint>

#include "framework/services/bridge/slot.h"

namespace Tolvar {

class Internet {
public:
    static inline QuerySlot<int32_t()> reachability;

    static int32_t GetReachability();
    static void ResetForTests() { reachability.Clear(); }
};

}  // namespace Tolvar
