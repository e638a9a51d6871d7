#pragma once
// The rating popup's buttons: a star that lights when chosen (and flashes as the hand's animation
// presses it), and the close button that stays greyed and unpressable until its time has come.
#include <string>
#include <string_view>

#include "engine/core/color.h"
#include "game/entities/ui/extended_button.h"

namespace Engine {
class Sprite;
}

namespace Tolvar::Application::Entities {

class RateStarButton : public ExtendedButton {
public:
    static constexpr std::string_view pressSpineEventName = "Press";
    static constexpr float flashTime = 0.15f;

    bool isActive = false;
    const Engine::Sprite* activeSprite = nullptr;
    const Engine::Sprite* inactiveSprite = nullptr;

    void OnEnable() override;
    void Subscribe() override;
    void Unsubscribe() override;
    void SetButtonActivation(bool active);
    bool GetActivation() const { return isActive; }
    virtual void OnSpineEvent(const std::string& name);

protected:
    void OnDown() override;
};

class RateCloseButton : public ExtendedButton {
public:
    ::Tolvar::Entities::Node* background = nullptr;
    Engine::Color activeColor = Engine::Color::White();
    Engine::Color inactiveColor = Engine::Color::White();

    void OnEnable() override;
    void SetButtonActivation(bool active);
};

}  // namespace Tolvar::Application::Entities
