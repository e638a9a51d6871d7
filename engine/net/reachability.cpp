/*
 * Scans the system's network interfaces for a usable one, without sending any traffic.
 */
#include "engine/net/reachability.h"

#if defined(__unix__) || defined(__APPLE__)
#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>
#endif

namespace Engine {

NetworkReachability CurrentNetworkReachability() {
#if defined(__unix__) || defined(__APPLE__)
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
        return NetworkReachability::NotReachable;
    bool reachable = false;
    for (ifaddrs* i = list; i && !reachable; i = i->ifa_next) {
        // An interface may be listed without an address, so the pointer is checked before
        // sa_family is read.
        if (!i->ifa_addr || (i->ifa_flags & IFF_LOOPBACK))
            continue;
        // Both flags are required: IFF_UP means enabled, IFF_RUNNING means operational.
        const bool up = (i->ifa_flags & IFF_UP) && (i->ifa_flags & IFF_RUNNING);
        const int family = i->ifa_addr->sa_family;
        reachable = up && (family == AF_INET || family == AF_INET6);
    }
    // getifaddrs allocates the list, and the early loop exit still passes here.
    freeifaddrs(list);
    return reachable ? NetworkReachability::LocalAreaNetwork : NetworkReachability::NotReachable;
#else
    // Platforms without interface listing are taken to be online; a failed fetch still says so.
    return NetworkReachability::LocalAreaNetwork;
#endif
}

}  // namespace Engine
