#pragma once
// A switch of the settings screen: a knob that slides between off (left) and on (right) and the
// colours of the two captions and the knob, following one setting. A tap flips the setting and
// animates the switch; enabling it shows the setting's state at once.
#include <string_view>

#include "engine/core/color.h"
#include "framework/entities/button.h"

namespace Tolvar::Application::Entities {

class ButtonToggle : public ::Tolvar::Entities::Button {
public:
    struct ToggleColors {
        Engine::Color textOnColor = Engine::Color::White();
        Engine::Color textOffColor = Engine::Color::White();
        Engine::Color toggleColor = Engine::Color::White();
    };

    static constexpr std::string_view changeColorsSequenceKey = "changeColors";
    static constexpr float toggleOffXPos = -60.0f;
    static constexpr float toggleOnXPos = 60.0f;
    static constexpr float changeStateTime = 0.3f;

    ::Tolvar::Entities::Node* action = nullptr;  // the knob
    ::Tolvar::Entities::Node* textOn = nullptr;
    ::Tolvar::Entities::Node* textOff = nullptr;
    ToggleColors enabledColors;
    ToggleColors disabledColors;

    void OnEnable() override;

    // Flips the setting.
    virtual void OnStateChanged() = 0;
    virtual void SetState(bool on);
    virtual void SetStateEnabled();
    virtual void SetStateDisabled();
    virtual void ChangeState();
    virtual void ChangeStateEnabled();
    virtual void ChangeStateDisabled();
    virtual void ChangeToggleColors(const ToggleColors& colors, bool isInstantly);
    // Whether the setting is on.
    virtual bool GetState() = 0;

protected:
    void OnClick() override;

private:
    void PlaceKnob(float x);
    void SlideKnob(float x);
};

// The music switch.
class ButtonToggleMusic : public ButtonToggle {
public:
    void OnStateChanged() override;
    bool GetState() override;
};

// The sound switch.
class ButtonToggleSound : public ButtonToggle {
public:
    void OnStateChanged() override;
    bool GetState() override;
};

// The device's vibration switch.
class ButtonToggleVibration : public ButtonToggle {
public:
    void OnStateChanged() override;
    bool GetState() override;
};

}  // namespace Tolvar::Application::Entities
