#pragma once
// One chest of the chests popup. Its chest is drawn from its fields every frame: rotation
// (0, yChestRotation, −zChestRotation), scale chestScale, cap angle −chestCapRotation, so every
// animation is a tween of those fields (named "chestAnimation"; a new one completes the running
// ones first). The chest is a 3D model drawn into the chest's own texture (`chestImage` shows it)
// by the models renderer manager's chest renderer; a won car is drawn into `rewardSkinImage`.
//
// A tap opens it: the first chest of a popup for free, the others (ad mode) through the rewarded
// advert "ad_rewarded_open_extra_chest_{n}", n the chests already opened; a refused advert shakes
// the for-ad button and leaves the chest closed. Opening takes the next reward of the manager,
// receives it (a car unlocks; coins are credited by the popup) and raises ChestOpened.
#include <optional>
#include <string_view>

#include "engine/core/color.h"
#include "engine/core/vector.h"
#include "framework/entities/button.h"
#include "game/managers/chest_rewards_manager.h"

namespace Engine {
class RawImage;
class RenderTexture;
class Text;
}  // namespace Engine

namespace Tolvar::Entities {
class Node;
}

namespace Tolvar::Application::Popups {
class Chests;
}

namespace Tolvar::Application::Entities {

class ExtendedButton;

class ChestButton : public ::Tolvar::Entities::Button {
public:
    using Reward = Managers::ChestRewardsManager::Reward;
    static constexpr std::string_view animationsSequenceName = "chestAnimation";
    static constexpr int textureSize = 400;

    Engine::RawImage* chestImage = nullptr;       // shows chestTexture
    Engine::RawImage* rewardSkinImage = nullptr;  // shows rewardSkinTexture
    Engine::RenderTexture* chestTexture = nullptr;
    Engine::RenderTexture* rewardSkinTexture = nullptr;
    ::Tolvar::Entities::Node* background = nullptr;
    ::Tolvar::Entities::Node* receivedRewardParent = nullptr;
    ::Tolvar::Entities::Node* receivedRewardCoinParent = nullptr;
    ::Tolvar::Entities::Node* receivedRewardSkinParent = nullptr;
    Engine::Text* rewardCoinsAmountText = nullptr;
    ExtendedButton* forAdButton = nullptr;
    ExtendedButton* withoutAdButton = nullptr;
    Engine::Color holdColor{0.86f, 0.78f, 0.98f, 1};
    Engine::Color defaultColor{0.55f, 0.36f, 0.80f, 1};
    Engine::Color unavaliableColor{0.45f, 0.45f, 0.52f, 1};
    Engine::Color bestRewardColor{1.0f, 0.78f, 0.22f, 1};
    Engine::Color unlockedColor{0.36f, 0.72f, 0.40f, 1};
    Popups::Chests* chests = nullptr;
    std::optional<Reward> currentReward;
    float yChestRotation = 0;
    float zChestRotation = 5;
    float chestCapRotation = 0;
    Engine::Vector3 chestScale{1, 1, 1};
    bool isReceived = false;
    bool isHolding = false;
    bool isForAd = false;

    ~ChestButton() override;
    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnApplicationFocus(bool hasFocus) override;
    void OnDown() override;
    void OnUp() override;
    void OnClick() override;

    void Refresh();
    void AnimateShow(float delay);
    void AnimateOpen();
    void AnimateShake();
    void AnimatePress();
    void AnimateUnPress();
    void SetForAd(bool isForAd, float buttonShowDelay);
    void Unlock();
    Reward GetReward();
    void SetReward(const Reward& reward) { currentReward = reward; }
    void UpdateRewardInfo();
    bool IsReceived() const { return isReceived; }
    bool IsHolding() const { return isHolding; }
    bool IsUnlockAvaliable() const { return !isReceived; }

private:
    // Each image gets its own 400 x 400 texture with a 24-bit depth buffer.
    void BindTextures();
    void StopChestAnimations();
    // A tween of one of the drawn fields, from its value now to `to`.
    Engine::Tween FieldTween(float& field, float to, float time);
    Engine::Tween ScaleTween(float to, float time);
    void ApplyChest();
};

}  // namespace Tolvar::Application::Entities
