/*
 * Turns game events and level results into advert requests. Initialize subscribes once; after that
 * the application start shows the banner, and each entry into the menu maps the state just left to
 * a tag and shows an interstitial if there is one. The level results come through two function
 * pointers that others fill in.
 */
#include "game/managers/ad_manager.h"

#include "framework/services/adverts/adverts.h"
#include "game/events/events.h"
#include "game/managers/states_manager.h"

namespace Tolvar::Application::Managers {

namespace {
bool Won(AdManager::LevelResult result) {
    // The null check comes first, so an unset callback counts as a loss.
    return result && result();
}
}  // namespace

void AdManager::Initialize() {
    once.Run([] { Subscribe(); });
}

void AdManager::Subscribe() {
    Events::ApplicationStarted += &OnApplicationStarted;
    Events::MenuState += &OnMenuState;
}

std::string AdManager::GetInterstitialMenuTag() {
    return std::string(Won(isPreviousLevelWon) ? interstitialLevelNextTag : interstitialLevelRestartTag);
}

std::string AdManager::GetInterstitialFinishTag() {
    return std::string(Won(isCurrentLevelWon) ? interstitialLevelSucceedTag : interstitialLevelFailedTag);
}

std::string AdManager::GetIncentivizeOpenExtraChestTag(int32_t openedChests) {
    std::string tag(incentivizeOpenExtraChest);
    // Replaces the three characters of the placeholder: 2 opened chests give
    // "ad_rewarded_open_extra_chest_2".
    tag.replace(tag.find("{0}"), 3, std::to_string(openedChests));
    return tag;
}

std::string AdManager::MenuTagAfter(int32_t previousState) {
    using State = StatesManager::State;
    switch (static_cast<State>(previousState)) {
        case State::Game:
            return std::string(interstitialRestartTag);
        case State::Finish:
            return GetInterstitialMenuTag();
        case State::Store:
            return std::string(interstitialStoreTag);
        case State::Revive:
            return std::string(interstitialReviveTag);
        case State::ChestRoom:
            return std::string(interstitialChestRoomTag);
        case State::LuckyBox:
            return std::string(interstitialLuckyBoxTag);
        default:
            // An empty tag makes OnMenuState skip the advert.
            return {};
    }
}

void AdManager::OnApplicationStarted() {
    Banner::Show();
}

void AdManager::OnMenuState() {
    // Relies on previousState already naming the state that was left when MenuState is raised.
    const std::string tag = MenuTagAfter(static_cast<int32_t>(StatesManager::previousState));
    if (!tag.empty())
        Interstitial::Show(tag, {});
}

}  // namespace Tolvar::Application::Managers
