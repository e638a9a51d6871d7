#pragma once
// Store pages, links and the maker's and publisher's social pages. Every operation goes
// through its slot (nothing happens unbound); the "…Opened" events are raised after the call,
// bound or not. The review page opens once: the first OpenReview() writes "media.review" and
// calls the review slot, later ones open the store page instead.
#include <string>

#include "framework/services/bridge/slot.h"

namespace Tolvar {

class Media {
public:
    using Text = const std::string&;
    static inline ActionSlot<void(Text applicationId, Text bundle)> openReview;
    static inline ActionSlot<void(Text applicationId, Text bundle)> openStore;
    static inline ActionSlot<void(Text applicationId, Text bundle)> openApplication;
    static inline ActionSlot<void(Text id, Text name)> openTwitter;
    static inline ActionSlot<void(Text id)> openFacebook;
    static inline ActionSlot<void(Text id)> openInstagram;
    static inline ActionSlot<void(Text id)> openYoutube;
    static inline ActionSlot<void(Text link)> openLink;
    static inline ActionSlot<void(Text id)> changeIcon;
    static inline ActionSlot<void()> openMail;

    static void OpenReview();
    // This application's page (Internal's application id and package name).
    static void OpenStore();
    static void OpenStore(Text applicationId, Text bundle);
    static void OpenApplication(Text applicationId, Text bundle);
    // The maker's accounts (settings), the given ones, and the publisher's.
    static void OpenTwitter();
    static void OpenTwitter(Text id, Text name);
    static void OpenPublisherTwitter();
    static void OpenFacebook();
    static void OpenFacebook(Text id);
    static void OpenPublisherFacebook();
    static void OpenInstagram();
    static void OpenInstagram(Text id);
    static void OpenPublisherInstagram();
    static void OpenYoutube();
    static void OpenYoutube(Text id);
    static void OpenPublisherYoutube();
    static void OpenLink(Text link);
    static void ChangeIcon(Text id);
    static void OpenMail();

    static void ResetForTests();
};

}  // namespace Tolvar
