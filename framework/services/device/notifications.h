#pragma once
// Local notifications: asking for the permission, scheduling a text for a time (whole seconds
// since 1970-01-01, as Times counts them), clearing what is scheduled. Unbound actions do
// nothing; IsPermissionsGranted() has no answer without a binding and fails. The permission
// dialog's outcome comes back as the native message OnNotifications.
#include <cstdint>
#include <string>

#include "framework/services/bridge/slot.h"

namespace Tolvar {

class Notifications {
public:
    static inline ActionSlot<void()> requestPermissions;
    static inline ActionSlot<void()> cancelPermissions;
    static inline ActionSlot<void(const std::string& text, int64_t time)> createNotification;
    static inline ActionSlot<void()> clearNotifications;
    static inline QuerySlot<bool()> isPermissionsGranted;

    static void RequestPermissions() { requestPermissions(); }
    static void CancelPermissions() { cancelPermissions(); }
    static void CreateNotification(const std::string& text, int64_t time) { createNotification(text, time); }
    static void ClearNotifications() { clearNotifications(); }
    // Fails (std::logic_error) when no binding answers.
    static bool IsPermissionsGranted();

    static void ResetForTests();
};

}  // namespace Tolvar
