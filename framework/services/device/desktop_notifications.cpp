/*
 * Stands in for a phone's notification service by recording requests in the preference store,
 * without displaying them. BindNotifications appends functions to the Notifications slots, and
 * these work on two keys, a permission number and a JSON list. Creating a notification reads the
 * list through Pending, appends to it and writes it back through Store. Each change is saved at
 * once.
 */
#include "framework/services/device/desktop_notifications.h"

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "framework/managers/storage_manager.h"
#include "framework/services/bridge/native_messages.h"
#include "framework/services/desktop_bindings.h"
#include "framework/services/device/notifications.h"

namespace Tolvar::Desktop {

using Managers::StorageManager;

namespace {

// Replaces the stored list as a whole, so the caller must pass the entries to keep as well as the
// new one.
void Store(const std::vector<DesktopNotifications::Scheduled>& list) {
    nlohmann::json out = nlohmann::json::array();
    for (const auto& n : list) out.push_back({{"text", n.text}, {"time", n.time}});
    StorageManager::SetString(DesktopNotifications::pendingKey, out.dump());
    StorageManager::Save();
}

void SetPermission(bool granted) {
    StorageManager::SetInt(DesktopNotifications::permissionKey, granted ? 1 : 0);
    StorageManager::Save();
}

}  // namespace

std::vector<DesktopNotifications::Scheduled> DesktopNotifications::Pending() {
    std::vector<Scheduled> list;
    const std::string text = StorageManager::GetString(pendingKey);
    if (text.empty())
        return list;
    // The false turns off exceptions: text that cannot be parsed gives a discarded value, which is
    // not an array and so ends in the warning below.
    const nlohmann::json stored = nlohmann::json::parse(text, nullptr, false);
    if (!stored.is_array()) {
        Engine::Log::Warning("preference store: ", pendingKey, " is not a JSON list; no notifications read");
        return list;
    }
    for (size_t i = 0; i < stored.size(); ++i) {
        const nlohmann::json& n = stored[i];
        // The order matters: a const JSON object must not be indexed by a key it lacks, and get
        // would throw on a wrong type. A time of 12.5 or "12" fails the integer test, and only
        // that entry is skipped.
        if (!n.is_object() || !n.contains("text") || !n["text"].is_string() || !n.contains("time") ||
            !n["time"].is_number_integer()) {
            Engine::Log::Warning("preference store: ", pendingKey, "[", i,
                                 "] needs a text and a whole time; skipped");
            continue;
        }
        list.push_back({n["text"].get<std::string>(), n["time"].get<int64_t>()});
    }
    return list;
}

void BindNotifications() {
    NativeMessages::Initialize();
    Notifications::requestPermissions += [] {
        SetPermission(true);
        // The reply is queued, not handed over here, so the permission is already stored when the
        // receiver hears of it.
        NativeMessages::Post("OnNotifications", "Accepted");
    };
    Notifications::cancelPermissions += [] { SetPermission(false); };
    Notifications::createNotification += [](const std::string& text, int64_t time) {
        std::vector<DesktopNotifications::Scheduled> list = DesktopNotifications::Pending();
        // Nothing is compared with earlier entries, so the same text and time given twice is kept
        // twice.
        list.push_back({text, time});
        Store(list);
    };
    Notifications::clearNotifications += [] {
        StorageManager::Remove(DesktopNotifications::pendingKey);
        StorageManager::Save();
    };
    Notifications::isPermissionsGranted +=
        [] { return StorageManager::GetInt(DesktopNotifications::permissionKey) == 1; };
}

}  // namespace Tolvar::Desktop
