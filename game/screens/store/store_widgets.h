#pragma once
// The store's pieces: a car tile, the page indicator, the upgrade button, the stats panel and the
// two buttons that open and leave the store. Each is a framework entity laid out by the store
// screen; tiles, the upgrade button and the stats panel are created (and subscribed) each time
// the store shows and destroyed when it has hidden.
#include <cstdint>
#include <vector>

#include "engine/tween/tween.h"
#include "framework/entities/button.h"
#include "framework/events/event_types.h"
#include "game/entities/entity.h"
#include "game/entities/ui/extended_button.h"
#include "game/events/event_types.h"

namespace Engine {
class Image;
class RawImage;
class RenderTexture;
class Sprite;
class Text;
}  // namespace Engine

namespace Tolvar::Application::Entities {

// One owned car: its picture (the models renderer draws it into the tile's own texture) in the
// normal or the selected frame. A tap selects the car, or leaves the store when it already is.
class StoreElement : public ::Tolvar::Entities::Button {
public:
    static constexpr int textureSize = 256;

    Engine::RawImage* rawImage = nullptr;
    Node* outlinePassive = nullptr;
    Node* outlineSeleted = nullptr;
    Engine::RenderTexture* renderTexture = nullptr;
    int32_t carIndex = -1;

    ~StoreElement() override;
    void Awake() override;
    void Subscribe() override;
    void Unsubscribe() override;
    void OnClick() override;

    void Initialize(int32_t index);
    void OnStoreCarSelected(int index);
};

class StoreTabPoint : public Entity {
public:
    static constexpr float collapsedWidth = 70;
    static constexpr float expandedWidth = 300;

    Engine::Text* text = nullptr;

    void AnimateExpand();
    void AnimateCollapse();
    void SetExpanded();
    void SetCollapsed();

private:
    void AnimateTo(float width, Engine::Ease ease, float fade, Engine::Ease fadeEase);
    void SetWidthNow(float width);
    void SetFade(float fade);
    Engine::Tween widthTween;
    Engine::Tween fadeTween;
};

// The row of page points: the current one wide with its number, the others short; the row is
// laid out again every frame (points side by side, the row as wide as they are) and eased so
// the current point stays centred.
class StoreTabPointsController : public Entity {
public:
    static constexpr float spacing = 16;

    std::vector<StoreTabPoint*> points;
    int32_t currentIndex = 0;

    void Awake() override;
    void Update() override;
    void SetPage(int32_t index, bool animated);
    void CenterByPoint(int32_t index);
};

class StoreUpgradeButton : public ExtendedButton {
public:
    enum class State : int32_t { ForMoneyEnabled = 0, ForMoneyDisabled = 1, ForAd = 2 };

    Node* buttonImage = nullptr;
    Engine::Text* priceText = nullptr;
    Node* spine = nullptr;
    Node* forMoneyParent = nullptr;
    Node* forAdParent = nullptr;
    const Engine::Sprite* avaliableSprite = nullptr;
    const Engine::Sprite* unavaliableSprite = nullptr;
    const Engine::Sprite* forAdSprite = nullptr;
    State state = State::ForMoneyEnabled;

    void OnCreate() override;
    void Subscribe() override;
    void Unsubscribe() override;
    void OnClick() override;

    void UpdateStatus();
    void SetState(State value);
    void OnStoreCarSelected(int) { UpdateStatus(); }
    void OnCurrencyChanged(const Action&) { UpdateStatus(); }
};

// The selected car's name and its speed and clutch figures, sliding in from the right.
class CarStatsPanel : public Entity {
public:
    static constexpr float animationXOffset = 200;
    // The figures' bars are full at these values.
    static constexpr float fullSpeed = 110;
    static constexpr float fullClutch = 100;

    Engine::Text* nameText = nullptr;
    Engine::Text* speedText = nullptr;
    Engine::Text* clutchText = nullptr;
    Engine::Image* speedBar = nullptr;
    Engine::Image* clutchBar = nullptr;
    Engine::Vector3 defaultPosition;  // its anchored position (x, y)

    void Awake() override;
    void OnCreate() override;
    void Subscribe() override;
    void Unsubscribe() override;
    void UpdateStatus();
    void OnStoreCarSelected(int);
    void OnStoreCarUpgraded(int, UpgradeType) { UpdateStatus(); }

private:
    // From `offset` units right of its place back to it.
    void SlideIn(float offset, float duration);
    bool positionRemembered = false;
    Engine::Tween slide;
};

class StoreButton : public ::Tolvar::Entities::Button {
public:
    void OnUp() override;
};

class StoreBackButton : public ::Tolvar::Entities::Button {
public:
    void OnUp() override;
};

}  // namespace Tolvar::Application::Entities
