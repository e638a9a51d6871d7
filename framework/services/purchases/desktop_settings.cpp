/*
 * Serves the desktop settings from a test's record, from the cached copy or, on first use, from
 * the file. Check throws before the cache is filled, so a bad file is not kept and the next call
 * reads it again.
 */
#include "framework/services/purchases/desktop_settings.h"

#include <optional>

#include "engine/resources/resources.h"
#include "framework/helpers/yaml.h"

namespace Tolvar::Desktop {

namespace {
const DesktopSettings* testSettings = nullptr;
std::optional<DesktopSettings> loaded;
}  // namespace

const DesktopSettings& DesktopSettings::Current() {
    if (testSettings)
        return *testSettings;
    if (!loaded) {
        DesktopSettings settings;
        if (Engine::Resources::Exists(filePath)) {
            settings = Yaml::DeserializeFile<DesktopSettings>(filePath);
            settings.Check(filePath);
        }
        loaded = std::move(settings);
    }
    return *loaded;
}

// The caller owns the record and must keep it alive while it is set; nullptr goes back to the
// file. References into the dropped cache become invalid.
void DesktopSettings::UseForTests(const DesktopSettings* settings) {
    testSettings = settings;
    loaded.reset();
}

const StoreOffer* DesktopSettings::FindOffer(const std::string& productId) {
    for (const StoreOffer& o : Current().store.products)
        if (o.id == productId)
            return &o;
    return nullptr;
}

}  // namespace Tolvar::Desktop
