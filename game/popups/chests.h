#pragma once
// The chests popup of the chest room: three chests, the first free, the others through a
// rewarded advert each; one hides the best reward, announced on the panel above them. Shown in
// the ChestRoom state (and on ChestsPopupShowRequest), hidden in every other state. The leave
// button ("NO, THANKS" until every chest is open, then "NEXT") shows the finish interstitial,
// hides the popup and raises RequestCustomReset.
#include <vector>

#include "engine/core/color.h"
#include "game/popups/popup.h"

namespace Engine {
class RawImage;
class RenderTexture;
class Text;
}  // namespace Engine

namespace Tolvar::Application::Entities {
class ChestButton;
class ExtendedButton;
}  // namespace Tolvar::Application::Entities

namespace Tolvar::Application {
struct ChestReward;
}

namespace Tolvar::Application::Popups {

class Chests : public Popup {
public:
    std::vector<Entities::ChestButton*> chestButtons;
    ::Tolvar::Entities::Node* rays = nullptr;
    Entities::ExtendedButton* leaveButton = nullptr;
    ::Tolvar::Entities::Node* noThanksText = nullptr;
    ::Tolvar::Entities::Node* nextText = nullptr;
    ::Tolvar::Entities::Node* parent = nullptr;
    ::Tolvar::Entities::Node* bestRewardPanelParent = nullptr;
    Engine::Text* bestRewardText = nullptr;
    Engine::RawImage* bestRewardSkinImage = nullptr;  // shows bestRewardSkinTexture
    Engine::RenderTexture* bestRewardSkinTexture = nullptr;
    ::Tolvar::Entities::Node* bestRewardSkinNode = nullptr;
    ::Tolvar::Entities::Node* bestRewardYouWinLabel = nullptr;
    ::Tolvar::Entities::Node* bestRewardTopPriceLabel = nullptr;
    Engine::Color bestRewardReceivedColor{1.0f, 0.78f, 0.22f, 1};
    Engine::Color bestRewardPassiveColor{0.30f, 0.22f, 0.50f, 1};

    static constexpr float idleShakeInterval = 1.2f;
    static constexpr float backgroundFade = 0.6f;
    static constexpr int bestRewardTextureSize = 256;

    Chests();
    ~Chests() override;
    void Subscribe() override;
    void Unsubscribe() override;
    void OnStartShowing() override;
    void OnFinishHiding() override;

    void OnStateChanged();
    void OnChestsPopupShowRequest() { Show(); }
    void OnChestOpened(const ChestReward& reward);
    void OnChestBestRewardOpened();
    void OnLeaveButtonClicked();

    // Chests opened in this popup (chests − unopened).
    int32_t GetOpenedChestsCount() const;

protected:
    void BuildLayout() override;

private:
    void StartIdle();
    void ShakeRandomChest();
    void ShowBestReward();
    bool leaveShown = false;
    ::Tolvar::Entities::Node* bestRewardCoinsNode = nullptr;
};

}  // namespace Tolvar::Application::Popups
