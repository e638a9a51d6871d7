/*
 * Forwards requests to open pages, links and applications to the platform slots, filling in
 * identifiers the caller left out. The overloads without arguments take them from the services
 * settings, Internal or Publisher and pass them to the overload with arguments, which calls the
 * slot and, for the social pages, raises the event. The review request alone keeps state: a stored
 * flag decides between the review slot and the store page.
 */
#include "framework/services/device/media.h"

#include "framework/events/events.h"
#include "framework/managers/storage_manager.h"
#include "framework/services/device/internal.h"
#include "framework/services/publisher/publisher.h"
#include "framework/services/services_settings.h"

namespace Tolvar {

using Managers::StorageManager;
using Managers::StorageKeys::mediaReview;

namespace {
// Fetched anew on each call, so the identifiers come from the settings that are current at that
// moment.
const Settings::Services& Own() {
    return Settings::Services::Current();
}
}  // namespace

void Media::OpenReview() {
    if (StorageManager::GetInt(mediaReview) == 1) {
        OpenStore();
    } else {
        // The flag is written and flushed before the slot is called, so it is already stored if
        // the platform takes the user out of the application. It is set even when no binding is
        // there: a second call then goes to the store page.
        StorageManager::SetInt(mediaReview.key, 1);
        StorageManager::Save();
        openReview(Internal::GetApplicationID(), Internal::GetPackageName());
    }
    // Raised on both paths, so it also fires when the store page was opened in place of the
    // review.
    Events::ReviewOpened.Call();
}

void Media::OpenStore() {
    OpenStore(Internal::GetApplicationID(), Internal::GetPackageName());
}
void Media::OpenStore(Text applicationId, Text bundle) {
    openStore(applicationId, bundle);
}
void Media::OpenApplication(Text applicationId, Text bundle) {
    openApplication(applicationId, bundle);
}

void Media::OpenTwitter() {
    OpenTwitter(Own().twitterId, Own().twitterName);
}
void Media::OpenTwitter(Text id, Text name) {
    openTwitter(id, name);
    // Raised here and not in the callers, so the maker's, the given and the publisher's account
    // each raise it once per call.
    Events::TwitterOpened.Call();
}
void Media::OpenPublisherTwitter() {
    OpenTwitter(Publisher::GetPublisherTwitterId(), Publisher::GetPublisherTwitterName());
}

void Media::OpenFacebook() {
    OpenFacebook(Own().facebookId);
}
void Media::OpenFacebook(Text id) {
    openFacebook(id);
    Events::FacebookOpened.Call();
}
void Media::OpenPublisherFacebook() {
    OpenFacebook(Publisher::GetPublisherFacebookId());
}

void Media::OpenInstagram() {
    OpenInstagram(Own().instagramId);
}
void Media::OpenInstagram(Text id) {
    openInstagram(id);
    Events::InstagramOpened.Call();
}
void Media::OpenPublisherInstagram() {
    OpenInstagram(Publisher::GetPublisherInstagramId());
}

void Media::OpenYoutube() {
    OpenYoutube(Own().youtubeId);
}
void Media::OpenYoutube(Text id) {
    openYoutube(id);
    Events::YoutubeOpened.Call();
}
void Media::OpenPublisherYoutube() {
    OpenYoutube(Publisher::GetPublisherYoutubeId());
}

// This operation and the two below raise no event.
void Media::OpenLink(Text link) {
    openLink(link);
}
void Media::ChangeIcon(Text id) {
    changeIcon(id);
}
void Media::OpenMail() {
    openMail();
}

void Media::ResetForTests() {
    openReview.Clear();
    openStore.Clear();
    openApplication.Clear();
    openTwitter.Clear();
    openFacebook.Clear();
    openInstagram.Clear();
    openYoutube.Clear();
    openLink.Clear();
    changeIcon.Clear();
    openMail.Clear();
}

}  // namespace Tolvar
