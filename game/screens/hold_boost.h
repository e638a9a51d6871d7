#pragma once
// The hold-boost gauge at the screen's edge: it slides in when the boost can be charged, its
// arrow climbs as a steady finger fills it, and its lightning pulses while the boost runs.
#include "game/screens/screen.h"

namespace Engine {
class ParticleSystem;
}

namespace Tolvar::Application::Screens {

class HoldBoost : public Screen {
public:
    static constexpr float progressToShowPreLaunchParticle = 0.7f;
    static constexpr float backgroundLocalX = 44.0f;
    static constexpr float backgroundHiddenX = -60.0f;
    static constexpr float arrowStartY = 4.5f;
    static constexpr float arrowFinishY = 540.0f;
    static constexpr float arrowLengthY = 535.5f;
    static constexpr float launchRate = 70.0f;

    ::Tolvar::Entities::Node* backgroundTransparent = nullptr;
    ::Tolvar::Entities::Node* background = nullptr;
    ::Tolvar::Entities::Node* arrow = nullptr;
    ::Tolvar::Entities::Node* lightning = nullptr;
    Engine::ParticleSystem* preLaunchParticle = nullptr;
    Engine::ParticleSystem* launchParticle = nullptr;

    HoldBoost();
    void Subscribe() override;
    void Unsubscribe() override;
    void OnStartShowing() override;
    void OnStartHiding() override;
    void Update() override;

    void ShowBackground();
    void HideBackground();
    void ShowLightning();
    void OnHoldBoostBecameAvailable();
    void OnHoldBoostBecameUnavailable();
    void OnHoldBoostStarted();
    void OnHoldBoostFinished();
    void OnPreReset();
    void OnScenarioStopStarted();
    void OnScenarioStopFinished();

protected:
    void BuildLayout() override;

private:
    static void SetRate(Engine::ParticleSystem* particles, float rate);
};

}  // namespace Tolvar::Application::Screens
