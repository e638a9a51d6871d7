#pragma once
// The publisher's kit beyond adverts: its rate-the-game prompt and the publisher's own social
// accounts. EnableAggressivePromotion() shows the prompt when bound and always raises
// PublisherAggressivePromotionEnabled afterwards. The account getters answer through their
// slots (no text unbound).
#include <string>

#include "framework/services/bridge/slot.h"

namespace Tolvar {

class Publisher {
public:
    static inline ActionSlot<void()> enableAggressivePromotion;
    static inline QuerySlot<std::string()> twitterId, twitterName, facebookId, instagramId, youtubeId;

    // Start-up turn of the service (it keeps no state of its own).
    static void Initialize() {}

    static void EnableAggressivePromotion();
    static std::string GetPublisherTwitterId() { return twitterId.AskOr({}); }
    static std::string GetPublisherTwitterName() { return twitterName.AskOr({}); }
    static std::string GetPublisherFacebookId() { return facebookId.AskOr({}); }
    static std::string GetPublisherInstagramId() { return instagramId.AskOr({}); }
    static std::string GetPublisherYoutubeId() { return youtubeId.AskOr({}); }

    static void ResetForTests();
};

}  // namespace Tolvar
