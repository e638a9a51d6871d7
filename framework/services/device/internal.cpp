/*
 * Gathers facts about the running application from platform slots, the services settings, the
 * build info and the configuration held by the settings manager. A source with nothing to give
 * yields empty text rather than an error, so emptiness is the sign of a missing value.
 */
#include "framework/services/device/internal.h"

#include "framework/helpers/build.h"
#include "framework/helpers/extensions.h"
#include "framework/managers/settings_manager.h"
#include "framework/services/services_settings.h"

namespace Tolvar {

std::string Internal::GetBuild() {
    return build.AskOr({});
}

std::string Internal::GetStoreLink() {
    return storeLink.AskOr({});
}

std::string Internal::GetPackageName() {
    const std::string& own = Settings::Services::Current().packageIdentifier;
    // May still be empty: without an identifier of its own the result rests on GetApplicationID().
    return own.empty() ? GetApplicationID() : own;
}

std::string Internal::GetVersion() {
    return Build::HasInfo() ? Build::GetInfo().version : std::string();
}

std::string Internal::GetApplicationID() {
    // The configuration is read only once the manager is initialized; an earlier call gets empty
    // text.
    if (!Managers::SettingsManager::IsInitialized())
        return {};
    return Managers::SettingsManager::settings().data.index;
}

std::string Internal::StorePageOf(std::string_view bundle) {
    const std::string& address = Settings::Services::Current().storeDetailsAddress;
    if (address.empty())
        return {};
    return address + ToQueryString({{"id", {std::string(bundle)}}});
}

void Internal::ResetForTests() {
    build.Clear();
    storeLink.Clear();
}

}  // namespace Tolvar
