#include "framework/services/services_settings.h"

#include <stdexcept>

#include "framework/managers/settings_manager.h"

namespace Tolvar::Settings {

namespace {
const Services* testSettings = nullptr;
}  // namespace

const Services& Services::Current() {
    static const Services defaults;
    if (testSettings)
        return *testSettings;
    // Services run before and without the settings index (the registration stage, unit tests):
    // they never start it themselves.
    if (!Managers::SettingsManager::IsInitialized())
        return defaults;
    try {
        return Managers::SettingsManager::GetSettings<Services>();
    } catch (const std::out_of_range&) {
        return defaults;
    }
}

void Services::UseForTests(const Services* settings) {
    testSettings = settings;
}

void RegisterServicesSettingsAsset() {
    DataAssets::Register<Services>();
}

}  // namespace Tolvar::Settings
