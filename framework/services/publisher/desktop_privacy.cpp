/*
 * Asks for privacy consent in a dialog, stores the answer and posts it as a native message. Bind()
 * connects two ways in: the application's start, which asks only if asking is on and no valid
 * answer is stored, and the privacy settings, which drop the stored answer and ask regardless.
 * Both end in Ask(), whose button handler does the storing and posting.
 */
#include "framework/services/publisher/desktop_privacy.h"

#include "framework/events/events.h"
#include "framework/managers/storage_manager.h"
#include "framework/services/bridge/desktop_dialog.h"
#include "framework/services/bridge/native_messages.h"
#include "framework/services/desktop_bindings.h"
#include "framework/services/publisher/permissions.h"

namespace Tolvar::Desktop {

using Managers::StorageManager;

namespace {
bool asking = true;
bool bound = false;
}  // namespace

void PrivacyConsent::Bind() {
    NativeMessages::Initialize();
    bound = true;
    Permissions::showPrivacySettings += [] {
        // The removal is flushed before the dialog appears, so if it is never answered, the next
        // start finds no answer and can ask again.
        StorageManager::Remove(answerKey);
        StorageManager::Save();
        Ask();
    };
    Permissions::isPrivacySettingsAvailable += [] { return true; };
    Events::ApplicationStarted += &OnApplicationStarted;
}

void PrivacyConsent::SetAsking(bool value) {
    asking = value;
}

void PrivacyConsent::Ask() {
    Dialog::Show(
        "Your privacy",
        "Between levels we show adverts. May they use what this game remembers about your play, so they "
        "suit you better? You can change your mind in the settings.",
        {"Accept", "Reject"}, [](int button) {
            // The index follows the order of the button list: 0 is Accept, and any other value
            // counts as a rejection. Button 1 thus stores 2 and posts "Rejected". The answer is
            // saved before the message is posted.
            const bool accepted = button == 0;
            StorageManager::SetInt(answerKey, accepted ? 1 : 2);
            StorageManager::Save();
            NativeMessages::Post("OnPrivacy", accepted ? "Accepted" : "Rejected");
        });
}

int PrivacyConsent::StoredAnswer() {
    const int answer = StorageManager::GetInt(answerKey, 0);
    // An unexpected stored number such as 3 reads as no answer, so the question is put again at
    // the next start.
    return answer == 1 || answer == 2 ? answer : 0;
}

void PrivacyConsent::OnApplicationStarted() {
    if (asking && StoredAnswer() == 0)
        Ask();
}

void PrivacyConsent::ResetForTests() {
    // Removes the start handler only if Bind() added it; the two Permissions slots are not cleared
    // here.
    if (bound)
        Events::ApplicationStarted -= &OnApplicationStarted;
    bound = false;
    asking = true;
}

void BindPrivacy() {
    PrivacyConsent::Bind();
}

}  // namespace Tolvar::Desktop
