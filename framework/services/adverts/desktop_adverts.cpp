/*
 * Serves interstitial and rewarded requests with the house card. Bind puts the local functions
 * into the advert slots; availability then depends on the switch, on whether a card is open and on
 * the tag list, and a show turns the settings into a card request whose callback leads back to the
 * caller's completion.
 */
#include "framework/services/adverts/desktop_adverts.h"

#include "engine/core/log.h"
#include "framework/services/adverts/adverts.h"
#include "framework/services/adverts/house_advert_card.h"
#include "framework/services/services_settings.h"

namespace Tolvar::Desktop {

namespace {

bool enabled = true;
HouseAdverts::PictureSource pictureSource;

bool Listed(const std::string& tag) {
    for (const std::string& entry : Settings::Services::Current().houseAdverts.tags) {
        if (!entry.empty() && entry.back() == '*') {
            // Compares without the star: "level*" matches "level_end", a lone "*" matches every
            // tag, and a tag shorter than the prefix doesn't match.
            if (tag.compare(0, entry.size() - 1, entry, 0, entry.size() - 1) == 0)
                return true;
        } else if (entry == tag) {
            return true;
        }
    }
    return false;
}

std::string PictureFor(const std::string& tag) {
    std::string sprite = pictureSource ? pictureSource(tag) : std::string();
    return sprite.empty() ? Settings::Services::Current().houseAdverts.picture : sprite;
}

bool ShowInterstitial(const std::string& tag, Interstitial::Completion completion) {
    // Asked again here because Interstitial::Show doesn't check availability itself.
    if (!HouseAdverts::Serves(tag))
        return false;
    const auto& settings = Settings::Services::Current().houseAdverts;
    HouseAdvertCard::Request request;
    request.kind = HouseAdvertCard::Kind::Interstitial;
    request.tag = tag;
    request.picture = PictureFor(tag);
    request.seconds = settings.interstitialSeconds;
    request.closeAfter = settings.interstitialSeconds;
    request.done = [completion](bool) {
        if (completion)
            completion();
    };
    // A card that can't open never runs done, so answering false leaves Interstitial::Show to run
    // the action once.
    return HouseAdvertCard::Open(std::move(request)) != nullptr;
}

// Makes no availability check of its own: Incentivized::Show has already asked through the
// isAvailable slot.
void ShowRewarded(const std::string& tag, Incentivized::Completion completion) {
    const auto& settings = Settings::Services::Current().houseAdverts;
    HouseAdvertCard::Request request;
    request.kind = HouseAdvertCard::Kind::Rewarded;
    request.tag = tag;
    request.picture = PictureFor(tag);
    request.seconds = settings.rewardedSeconds;
    request.closeAfter = settings.rewardedCloseAfterSeconds;
    // The lambda keeps its own copy, so completion is still usable in the fallback below after the
    // request has been moved away.
    request.done = [completion](bool watched) {
        if (completion)
            completion(watched);
    };
    if (!HouseAdvertCard::Open(std::move(request))) {
        // Available a moment ago but nowhere to show it: the caller's continuation still runs.
        Engine::Log::Warning("house advert ", tag, ": no scene to show it in");
        if (completion)
            completion(false);
    }
}

}  // namespace

void HouseAdverts::Bind() {
    Interstitial::show += &ShowInterstitial;
    Interstitial::isAvailable += &Serves;
    Incentivized::show += &ShowRewarded;
    Incentivized::isAvailable += &Serves;
}

// Affects later requests only; a card already open keeps running until it is closed.
void HouseAdverts::SetEnabled(bool value) {
    enabled = value;
}
bool HouseAdverts::Enabled() {
    return enabled;
}
void HouseAdverts::SetPictureSource(PictureSource source) {
    pictureSource = std::move(source);
}

bool HouseAdverts::Serves(const std::string& tag) {
    // An open card makes every tag unavailable. Close marks the card as closed before it runs the
    // callback, so a continuation may ask for the next advert straight away.
    return enabled && !HouseAdvertCard::Showing() && Listed(tag);
}

void HouseAdverts::ResetForTests() {
    enabled = true;
    pictureSource = nullptr;
}

}  // namespace Tolvar::Desktop
