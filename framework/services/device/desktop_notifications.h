#pragma once
// Notifications on a desktop have no system tray to go to: the permission and the scheduled
// notifications are kept in the preference store, under "desktop.notifications.permission"
// (1 granted) and "desktop.notifications.pending" (a JSON list of {"text", "time"}), where they
// survive a restart. Asking for the permission grants it and answers through OnNotifications.
#include <cstdint>
#include <string>
#include <vector>

namespace Tolvar::Desktop {

class DesktopNotifications {
public:
    static constexpr const char* permissionKey = "desktop.notifications.permission";
    static constexpr const char* pendingKey = "desktop.notifications.pending";

    struct Scheduled {
        std::string text;
        int64_t time = 0;
    };
    // What is scheduled, in the order created (a malformed stored list is logged and read empty).
    static std::vector<Scheduled> Pending();
};

}  // namespace Tolvar::Desktop
