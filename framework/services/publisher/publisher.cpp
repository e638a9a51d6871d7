/*
 * Calls the prompt slot before raising the promotion event, and empties all six slots so that a
 * test starts with nothing bound.
 */
#include "framework/services/publisher/publisher.h"

#include "framework/events/events.h"

namespace Tolvar {

void Publisher::EnableAggressivePromotion() {
    enableAggressivePromotion();
    Events::PublisherAggressivePromotionEnabled.Call();
}

void Publisher::ResetForTests() {
    enableAggressivePromotion.Clear();
    for (auto* slot : {&twitterId, &twitterName, &facebookId, &instagramId, &youtubeId}) slot->Clear();
}

}  // namespace Tolvar
