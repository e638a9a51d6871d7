#pragma once
// A lamp that blinks while the car is launched: on LaunchStarted it lights in `color1` and then
// swings between `color1` and `color2` (half a second each way, InOutSine) until LaunchFinished,
// when it fades to black over half a second and goes away. A reset puts it away at once.
#include "engine/core/color.h"
#include "game/entities/entity.h"

namespace Tolvar::Application::Entities {

class LaunchLight : public Element {
public:
    static constexpr float blinkTime = 0.5f;
    static constexpr Engine::Color black{0, 0, 0, 1};

    Engine::Color color1{1, 1, 1, 1};
    Engine::Color color2{1, 1, 1, 1};

    void Subscribe() override;
    void Unsubscribe() override;

    virtual void OnLaunchStarted();
    virtual void OnLaunchFinished();
    virtual void OnReset();

    // The lamp's colour now (its renderer's "_BaseColor").
    Engine::Color GetColor() const;

private:
    bool IsInWorld() const;
    void SetColor(Engine::Color color);
    Engine::Tween ColorTo(Engine::Color color, float time);

    Engine::Color current{1, 1, 1, 1};
    bool isSubscribed = false;
};

}  // namespace Tolvar::Application::Entities
