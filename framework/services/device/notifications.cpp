/*
 * Turns the optional answer of the permission query into a plain bool and empties the slots for
 * tests.
 */
#include "framework/services/device/notifications.h"

#include <stdexcept>

namespace Tolvar {

bool Notifications::IsPermissionsGranted() {
    const std::optional<bool> answer = isPermissionsGranted.Ask();
    // Throwing keeps a missing binding from being mistaken for a refused permission.
    if (!answer)
        throw std::logic_error("Notifications.IsPermissionsGranted: no platform binding answers it.");
    return *answer;
}

void Notifications::ResetForTests() {
    requestPermissions.Clear();
    cancelPermissions.Clear();
    createNotification.Clear();
    clearNotifications.Clear();
    isPermissionsGranted.Clear();
}

}  // namespace Tolvar
