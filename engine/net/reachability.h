#pragma once
// Whether the device can reach a network, the way a phone reports it: not at all, through the
// mobile data network, or through a local network. A desktop counts any interface that is up
// and has an address other than loopback as a local network.
#include <cstdint>

namespace Engine {

enum class NetworkReachability : int32_t { NotReachable = 0, CarrierDataNetwork = 1, LocalAreaNetwork = 2 };

NetworkReachability CurrentNetworkReachability();

}  // namespace Engine
