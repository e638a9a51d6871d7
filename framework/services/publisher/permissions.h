#pragma once
// Privacy consent as the publisher's kit keeps it. ShowPrivacySettings() withdraws the stored
// consent so the kit asks again; IsPrivacySettingsAvailable() is true only when the kit says
// consent applies to this user (no answer counts as false). The dialog's outcome comes back as
// the native message OnPrivacy (PrivacyAccepted / PrivacyRejected).
#include "framework/services/bridge/slot.h"

namespace Tolvar {

class Permissions {
public:
    static inline ActionSlot<void()> showPrivacySettings;
    static inline QuerySlot<bool()> isPrivacySettingsAvailable;

    static void ShowPrivacySettings() { showPrivacySettings(); }
    static bool IsPrivacySettingsAvailable() { return isPrivacySettingsAvailable.AskOr(false); }
    // Fail with a "not implemented" error.
    static void HidePrivacySettings();
    static bool IsPrivacySettingsAccepted();

    static void ResetForTests();
};

}  // namespace Tolvar
