/*
 * Makes two consent calls fail with NotImplementedError and empties both consent slots, so a
 * handler bound in one test cannot answer in the next.
 */
#include "framework/services/publisher/permissions.h"

#include "framework/services/bridge/not_implemented.h"

namespace Tolvar {

void Permissions::HidePrivacySettings() {
    throw NotImplementedError("Permissions.HidePrivacySettings");
}

bool Permissions::IsPrivacySettingsAccepted() {
    throw NotImplementedError("Permissions.IsPrivacySettingsAccepted");
}

void Permissions::ResetForTests() {
    showPrivacySettings.Clear();
    isPrivacySettingsAvailable.Clear();
}

}  // namespace Tolvar
