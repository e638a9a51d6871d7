/*
 * Shows how far the boost is charged and whether it runs. Availability events show and hide the
 * screen, and its showing and hiding hooks slide the gauge in from the left edge and out again.
 * While the boost is available, Update reads the progress each time and sets arrow, fill and spark
 * rate from it, so no charge is stored here. Start and finish events drive the lightning and the
 * launch particles, while level resets and scenario stops hide everything at once.
 */
#include "game/screens/hold_boost.h"

#include "engine/render/particle_system.h"
#include "engine/tween/ease.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "framework/events/events.h"
#include "game/entities/ui/ui_layout.h"
#include "game/events/events.h"
#include "game/managers/hold_boost_manager.h"
#include "game/managers/levels_manager.h"
#include "game/managers/scenarios_manager.h"

namespace Tolvar::Application::Screens {

using Managers::HoldBoostManager;

HoldBoost::HoldBoost() {
    orderInParent = 7;
    showingAnimationTime = 0.75f;
    hidingAnimationTime = 0.5f;
}

void HoldBoost::BuildLayout() {
    Engine::SceneObject& root = Object();
    Engine::RectTransform::Of(root).StretchToParent();
    // The gauge stands on the left edge, above the middle: the arrow's travel is its height.
    Engine::SceneObject& holder = Ui::Element(root, "gauge", {0, 0.5f}, {backgroundHiddenX, -80}, {100, 640});
    backgroundTransparent = &Ui::Attach<::Tolvar::Entities::Node>(holder);
    Ui::Picture(holder, "GaugeFrame", true, Engine::Color{1, 1, 1, 0.9f});
    // The well is exactly as high as the arrow's end position, 540, so arrow height divided by
    // well height can serve as the fill.
    Engine::SceneObject& well = Ui::Element(holder, "fill", {0.5f, 0}, {0, 30}, {64, arrowFinishY});
    Engine::Image& fill = Ui::Picture(well, "GaugeFill", false);
    fill.type = Engine::ImageType::Filled;
    fill.fillMethod = Engine::FillMethod::Vertical;
    fill.SetFillAmount(0);
    background = &Ui::Attach<::Tolvar::Entities::Node>(well);
    Engine::SceneObject& marker = Ui::Element(well, "arrow", {0.5f, 0}, {0, arrowStartY}, {110, 40});
    Ui::Picture(marker, "ButtonOrange");
    arrow = &Ui::Attach<::Tolvar::Entities::Node>(marker);
    Engine::SceneObject& bolt = Ui::Element(holder, "lightning", {0.5f, 1}, {0, 60}, {120, 120});
    Ui::Picture(bolt, "Bolt", false);
    lightning = &Ui::Attach<::Tolvar::Entities::Node>(bolt);
}

void HoldBoost::Subscribe() {
    Screen::Subscribe();
    Events::HoldBoostBecameAvailable += {this, &HoldBoost::OnHoldBoostBecameAvailable};
    Events::HoldBoostBecameUnavailable += {this, &HoldBoost::OnHoldBoostBecameUnavailable};
    Events::HoldBoostStarted += {this, &HoldBoost::OnHoldBoostStarted};
    Events::HoldBoostFinished += {this, &HoldBoost::OnHoldBoostFinished};
    Events::ScenarioStopStarted += {this, &HoldBoost::OnScenarioStopStarted};
    Events::ScenarioStopFinished += {this, &HoldBoost::OnScenarioStopFinished};
    ::Tolvar::Events::PreReset += {this, &HoldBoost::OnPreReset};
}

void HoldBoost::Unsubscribe() {
    Screen::Unsubscribe();
    Events::HoldBoostBecameAvailable -= {this, &HoldBoost::OnHoldBoostBecameAvailable};
    Events::HoldBoostBecameUnavailable -= {this, &HoldBoost::OnHoldBoostBecameUnavailable};
    Events::HoldBoostStarted -= {this, &HoldBoost::OnHoldBoostStarted};
    Events::HoldBoostFinished -= {this, &HoldBoost::OnHoldBoostFinished};
    Events::ScenarioStopStarted -= {this, &HoldBoost::OnScenarioStopStarted};
    Events::ScenarioStopFinished -= {this, &HoldBoost::OnScenarioStopFinished};
    ::Tolvar::Events::PreReset -= {this, &HoldBoost::OnPreReset};
}

// Both particle systems are null until someone sets them, so the gauge has to work without them.
void HoldBoost::SetRate(Engine::ParticleSystem* particles, float rate) {
    if (particles)
        particles->rateOverTime = rate;
}

void HoldBoost::OnStartShowing() {
    Screen::OnStartShowing();
    // A pulse cut short by hiding could have left the bolt at up to 1.2.
    lightning->SetScale(1.0f);
    ShowBackground();
    SetRate(preLaunchParticle, 0);
    SetRate(launchParticle, 0);
}

void HoldBoost::OnStartHiding() {
    Screen::OnStartHiding();
    HideBackground();
}

// Slides the gauge in from its hidden place. The move is relative, 44 - (-60) = 104 to the right,
// so it ends in the right place only because the position is set to -60 first. OutBack carries it
// slightly past the target before it settles.
void HoldBoost::ShowBackground() {
    backgroundTransparent->SetPositionX(backgroundHiddenX);
    backgroundTransparent->StopTweens(true, false);
    backgroundTransparent->MoveLocalBy(0.75f, backgroundLocalX - backgroundHiddenX, 0, 0)
        .SetEase(Engine::Ease::OutBack);
    backgroundTransparent->Sequence();
}

void HoldBoost::HideBackground() {
    backgroundTransparent->StopTweens(true, false);
    // Measured from where the gauge is now, as hiding may interrupt the slide in: from 44 it moves
    // by -104, from 10 by -70, and both end at -60.
    const float by = backgroundHiddenX - backgroundTransparent->GetPositionX();
    backgroundTransparent->MoveLocalBy(0.5f, by, 0, 0).SetEase(Engine::Ease::InBack);
    backgroundTransparent->Sequence();
}

void HoldBoost::ShowLightning() {
    lightning->StopTweens(true, false);
    lightning->SetScale(1.0f);
    lightning->Scale(0.1f, 1.2f);
    // Swells to 1.2 and back, 0.1 s each way, until OnHoldBoostFinished stops it.
    lightning->Loops(Engine::LoopType::Yoyo);
    lightning->Sequence();
}

void HoldBoost::Update() {
    if (!HoldBoostManager::IsAvailable())
        return;
    const float p = HoldBoostManager::GetCurrentProgress();
    // Progress 0 puts the arrow at 4.5, 0.5 at 272.25 and 1 at 540, which is arrowFinishY. The
    // three constants depend on each other: arrowLengthY is finish minus start.
    const float y = p * arrowLengthY + arrowStartY;
    arrow->SetPositionY(y);
    // Sparks start above 0.7 and grow evenly to a rate of 10 at full charge: at 0.85 the rate is
    // 0.15 / 0.3 * 10 = 5.
    SetRate(preLaunchParticle,
            p > progressToShowPreLaunchParticle
                ? (p - progressToShowPreLaunchParticle) / (1 - progressToShowPreLaunchParticle) * 10
                : 0);
    // Taken from the arrow's height rather than from p, so the fill's edge stays level with the
    // arrow: 272.25 / 540 is about 0.504 at half charge.
    background->SetProgress(y / background->GetHeight());
}

void HoldBoost::OnHoldBoostBecameAvailable() {
    Show();
}

void HoldBoost::OnHoldBoostBecameUnavailable() {
    // Once the level is finished the gauge goes without its slide; during play it slides out.
    if (Managers::LevelsManager::IsLevelFinished())
        InstantHide();
    else
        Hide();
}

void HoldBoost::OnHoldBoostStarted() {
    ShowLightning();
    SetRate(launchParticle, launchRate);
    // The charging sparks give way to the launch particles.
    SetRate(preLaunchParticle, 0);
}

void HoldBoost::OnHoldBoostFinished() {
    lightning->StopTweens(true, false);
    // Stopping the pulse leaves the bolt at whatever size it had, so the scale is set back by
    // hand.
    lightning->SetScale(1.0f);
    SetRate(launchParticle, 0);
}

void HoldBoost::OnPreReset() {
    InstantHide();
}

void HoldBoost::OnScenarioStopStarted() {
    InstantHide();
}

void HoldBoost::OnScenarioStopFinished() {
    // The boost may have become unavailable during the stop, or a scenario may still be running;
    // the gauge returns only if neither is so.
    if (HoldBoostManager::IsAvailable() && !Managers::ScenariosManager::isScenarioRunning)
        Show();
}

}  // namespace Tolvar::Application::Screens
