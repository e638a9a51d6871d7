#pragma once
// Privacy consent on a desktop: a dialog at the first start (when no answer is stored) asking
// whether the adverts may use what the game remembers. The answer is stored under
// "desktop.privacy.consent" (1 accepted, 2 rejected) and reported through the native message
// OnPrivacy. ShowPrivacySettings() forgets it and asks again at once. Consent applies to every
// desktop user, so IsPrivacySettingsAvailable() is true. With adverts off nobody is asked.
namespace Tolvar::Desktop {

class PrivacyConsent {
public:
    static constexpr const char* answerKey = "desktop.privacy.consent";

    static void Bind();
    static void SetAsking(bool asking);
    // Shows the dialog now.
    static void Ask();
    // 0 none, 1 accepted, 2 rejected.
    static int StoredAnswer();

    static void OnApplicationStarted();
    static void ResetForTests();
};

}  // namespace Tolvar::Desktop
