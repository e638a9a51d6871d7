#pragma once
// Facts about the installed application. The build number and the store link come through
// slots (no text when unbound); the package identifier, version and application id are known
// without a platform: the services settings' packageIdentifier (else the configuration's
// data.index), the build info's version, and the configuration's data.index.
#include <string>
#include <string_view>

#include "framework/services/bridge/slot.h"

namespace Tolvar {

class Internal {
public:
    static inline QuerySlot<std::string()> build;
    static inline QuerySlot<std::string()> storeLink;

    static std::string GetBuild();
    static std::string GetStoreLink();
    static std::string GetPackageName();
    static std::string GetVersion();
    static std::string GetApplicationID();

    // The store's page of `bundle`: the settings' store details address with "?id=<bundle>"
    // (percent-encoded); no text when the address is not set.
    static std::string StorePageOf(std::string_view bundle);

    static void ResetForTests();
};

}  // namespace Tolvar
