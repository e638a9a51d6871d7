/*
 * Reports the network state as a number, preferring a platform binding's answer to the engine's.
 */
#include "framework/services/device/internet.h"

#include "engine/net/reachability.h"

namespace Tolvar {

int32_t Internet::GetReachability() {
    // Tests whether an answer exists, not its value, so a bound 0 (not reachable) is returned and
    // does not fall through to the engine.
    if (const std::optional<int32_t> answer = reachability.Ask())
        return *answer;
    return static_cast<int32_t>(Engine::CurrentNetworkReachability());
}

}  // namespace Tolvar
