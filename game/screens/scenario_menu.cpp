/*
 * Carries a scenario offer from the stop that raises it to the player's answer. The stop's start
 * event shows the screen whose kind is current, and its end or a reset hides it. Accepting slows
 * time down first, then asks for the advert, and the advert's result returns to OnAdvertResult,
 * which either accepts the scenario or leaves the offer open. isWaitingAdvert covers that whole
 * trip and blocks a second accept. The cancel button's delay is a named tween that showing
 * restarts, accepting pauses and a refused advert resumes.
 */
#include "game/screens/scenario_menu.h"

#include <stdexcept>
#include <string>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/resources/resources.h"
#include "engine/skeletal/skeleton_components.h"
#include "engine/skeletal/skeleton_data.h"
#include "engine/tween/ease.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "framework/services/adverts/adverts.h"
#include "game/entities/ui/extended_button.h"
#include "game/entities/ui/ui_layout.h"
#include "game/events/events.h"
#include "game/managers/ad_manager.h"
#include "game/managers/scenarios_manager.h"
#include "game/managers/slowmotion_manager.h"
#include "game/scenarios/monster_track_spine.h"

namespace Tolvar::Application::Screens {

using Managers::ScenariosManager;
using Node = ::Tolvar::Entities::Node;

void ScenarioMenu::BuildLayout() {
    Engine::SceneObject& root = Object();
    Engine::RectTransform::Of(root).StretchToParent();
    Engine::SceneObject& dim = Ui::Stretched(root, "background");
    // The picture is opaque black and the group above it starts at alpha 0, so the group's alpha
    // alone sets how dark the view gets.
    Ui::Picture(dim, "", false, Engine::Color(0, 0, 0, 1));
    dim.AddComponent<Engine::CanvasGroup>().SetAlpha(0);
    background = &Ui::Attach<Node>(dim);
    Engine::SceneObject& panel = Ui::Element(root, "panel", {0.5f, 0.5f}, {0, 160}, {900, 520});
    Ui::Picture(panel, "Panel");
    Ui::ShadowLabel(panel, "title", Title(), 96, {0.5f, 1}, {0, -60}, {820, 130}, Ui::Palette::gold);
    Engine::SceneObject& offer = Ui::Element(panel, "offer", {0.5f, 0.5f}, {0, -10}, {820, 120});
    Ui::Label(offer, Offer(), 48, Ui::Palette::ink);
    acceptButton =
        &Ui::MakeButton<Entities::ExtendedButton>(root, "accept", "ButtonGreen", "Play", {0.5f, 0.5f},
                                                  {0, -220}, {620, 190}, [this] { OnAcceptButtonClick(); });
    // The cancel button sits in a wrapper that owns the CanvasGroup. OnStartShowing finds that
    // group through the button's parent, so the button has to stay a direct child of the wrapper.
    Engine::SceneObject& cancel = Ui::Element(root, "cancel", {0.5f, 0.5f}, {0, -420}, {460, 120});
    cancel.AddComponent<Engine::CanvasGroup>();
    cancelButton =
        &Ui::MakeButton<Entities::ExtendedButton>(cancel, "button", "ButtonGrey", "No, thanks", {0.5f, 0.5f},
                                                  {0, 0}, {460, 120}, [this] { OnCancelButtonClick(); });
}

void ScenarioMenu::Awake() {
    Screen::Awake();
    // The flag is static, so the first offer screen to wake sets it for all stops and later ones
    // only repeat the value.
    Managers::SlowmotionManager::slowScenarioStops = true;
}

void ScenarioMenu::Subscribe() {
    Screen::Subscribe();
    Events::ScenarioStopStarted += {this, &ScenarioMenu::OnScenarioStopStarted};
    Events::ScenarioStopFinished += {this, &ScenarioMenu::OnScenarioStopFinished};
    Events::Reset += {this, &ScenarioMenu::OnReset};
}

// Removes the same object and method pairs that Subscribe adds. A handler added there needs its
// removal here, or it stays registered for this screen.
void ScenarioMenu::Unsubscribe() {
    Screen::Unsubscribe();
    Events::ScenarioStopStarted -= {this, &ScenarioMenu::OnScenarioStopStarted};
    Events::ScenarioStopFinished -= {this, &ScenarioMenu::OnScenarioStopFinished};
    Events::Reset -= {this, &ScenarioMenu::OnReset};
}

// Both kinds of offer listen to the same stop event, and this test lets just one answer: with Bank
// current, the bank's screen shows and the monster's stays hidden.
bool ScenarioMenu::IsCurrent() const {
    return scenarioType == ScenariosManager::currentScenarioType;
}

// Throws for None or a kind without an offer, so a new kind needs its own case here before its
// screen can show.
std::string_view ScenarioMenu::AdvertTag() const {
    switch (scenarioType) {
        case ScenarioType::Bank:
            return Managers::AdManager::incentivizeEnterBankRobbery;
        case ScenarioType::Monster:
            return Managers::AdManager::incentivizeEnterMonsterRace;
        default:
            throw std::invalid_argument("Unknown scenario type");
    }
}

// Reads the current scenario type at the moment of the event, so the type must be set before the
// event is raised.
void ScenarioMenu::OnScenarioStopStarted() {
    if (IsCurrent())
        Show();
}

// Not filtered by kind: each created offer screen is told to hide, whatever the current type is by
// then.
void ScenarioMenu::OnScenarioStopFinished() {
    if (isCreated)
        Hide();
}

// Clearing the flag matters when a reset comes between the accept click and the advert's result;
// left set, it would make later accept clicks return early.
void ScenarioMenu::OnReset() {
    isWaitingAdvert = false;
    if (isCreated)
        InstantHide();
}

void ScenarioMenu::OnStartShowing() {
    Screen::OnStartShowing();
    (void)AdvertTag();  // an offer of an unknown kind fails here, before anything is offered
    isWaitingAdvert = false;
    if (background) {
        // A hide may still be fading this node to 0. Its tweens are stopped before the start value
        // is set, or two fades would pull at the same alpha.
        background->StopTweens(false, false);
        background->GetComponent<Engine::CanvasGroup>()->SetAlpha(0);
        background->Fade(0.2f, 0.5f).SetEase(Engine::Ease::OutSine);
        background->Sequence();
    }
    if (acceptButton) {
        // An accept click disables the button, and a reset can close the offer before the advert's
        // result enables it again, so each showing enables it anew.
        acceptButton->EnableInteractions();
        acceptButton->StopTweens(false, false);
        // Starts from nothing and grows to full size in 0.6 s; OutBack overshoots a little before
        // it settles at 1.
        acceptButton->GetTransform().SetLocalScale({0, 0, 0});
        acceptButton->Scale(0.6f, 1.0f).SetEase(Engine::Ease::OutBack);
        acceptButton->Sequence();
    }
    if (cancelButton) {
        auto* fade = cancelButton->GetTransform().Parent()->Object().GetComponent<Engine::CanvasGroup>();
        cancelButton->DisableInteractions();
        if (fade)
            fade->SetAlpha(0);
        Entities::ExtendedButton* cancel = cancelButton;
        // Drops the delay of an earlier showing. Without this, an offer shown at 0 s and again at
        // 1.5 s would get its cancel button at 2 s, only half a second into the second showing.
        cancel->StopTween(cancelTweenName, false);
        // The button can be pressed from 2 s on, when its fade begins, and is fully visible at 2.5
        // s. The callback holds the button and its group directly rather than reading them through
        // the screen.
        cancel->Delay(cancelDelay, [cancel, fade] {
            cancel->EnableInteractions();
            if (fade)
                Engine::Tweens::To([fade] { return fade->GetAlpha(); },
                                   [fade](float a) { fade->SetAlpha(a); }, 1.0f, 0.5f)
                    .SetEase(Engine::Ease::OutSine)
                    .SetUpdate(true)
                    .SetTarget(cancel);
        });
        // The name is what the StopTween call above looks for on the next showing.
        cancel->Name(cancelTweenName);
        // Runs on unscaled time, as the fade inside does, so a slowed game does not stretch the
        // two seconds.
        cancel->Sequence().SetUpdate(true);
    }
}

// Mirrors the showing: the accept button shrinks to nothing in 0.6 s while the backdrop clears in
// 0.5 s.
void ScenarioMenu::OnStartHiding() {
    Screen::OnStartHiding();
    if (acceptButton) {
        acceptButton->Scale(0.6f, 0.0f).SetEase(Engine::Ease::InBack);
        acceptButton->Sequence();
    }
    if (background) {
        background->Fade(0.5f, 0.0f).SetEase(Engine::Ease::InSine);
        background->Sequence();
    }
}

void ScenarioMenu::OnAcceptButtonClick() {
    if (isWaitingAdvert || !acceptButton)
        return;
    // A cancel button that is not interactable is still in its delay. The delay ignores the time
    // scale, so unless paused it would run out during the freeze and enable cancel while the
    // advert is up.
    if (!cancelButton->IsInteractable())
        cancelButton->PauseTweens();
    acceptButton->DisableInteractions();
    cancelButton->DisableInteractions();
    isWaitingAdvert = true;
    // Copied into a string because both callbacks below run later and carry the tag with them.
    const std::string tag(AdvertTag());
    // The advert is requested from the slowdown's callback, not at the click, so the game is
    // brought to a stop first.
    Managers::SlowmotionManager::Tween(0.5f, 0.0f, [this, tag] {
        Incentivized::Show(tag, [this](bool watched) { OnAdvertResult(watched); });
    });
}

void ScenarioMenu::OnAdvertResult(bool watched) {
    isWaitingAdvert = false;
    acceptButton->EnableInteractions();
    cancelButton->EnableInteractions();
    if (watched) {
        Hide();
        ScenariosManager::AcceptScenario();
        return;
    }
    // Continues a delay that the accept click paused: accepted at 0.8 s, the remaining 1.2 s run
    // now, and then the cancel button fades in.
    cancelButton->ResumeTweens();
    acceptButton->Shake();
}

void ScenarioMenu::OnCancelButtonClick() {
    Hide();
    ScenariosManager::CancelScenario();
}

// The user's truck stands on the offer's panel, its dust at its wheels; a content fault in its
// skeleton only leaves the offer without it.
void ScenarioMenuMonster::BuildLayout() {
    ScenarioMenu::BuildLayout();
    Engine::SceneObject& stage = Ui::Element(Object(), "truck", {0.5f, 0.5f}, {0, 430}, {480, 240});
    Engine::SkeletonData* data = nullptr;
    try {
        data = Engine::Resources::Load<Engine::SkeletonData>("Skeletons/MonsterTruck");
    } catch (const std::exception& e) {
        Engine::Log::Warning(Object().Name(), ": the race offer's truck: ", e.what());
    }
    // Leaves truck null, which OnStartShowing checks before it plays anything.
    if (!data)
        return;
    Engine::SkeletonGraphic& graphic = stage.AddComponent<Engine::SkeletonGraphic>();
    graphic.raycastTarget = false;
    graphic.scale = 1.3f;
    graphic.skeletonData = data;
    // The skeleton is built from skeletonData here, so the data has to be assigned first.
    graphic.Initialize();
    truck = &stage.AddComponent<Scenarios::MonsterTrackSpine>();
    const char* names[] = {"dust_left", "dust_right"};
    Engine::Transform* dust[2] = {};
    for (int i = 0; i < 2; ++i) {
        Engine::SceneObject& puff = Ui::Element(stage, names[i], {0.5f, 0.5f}, {}, {120, 120});
        try {
            Ui::Skeletal(puff, "Dust", 1.2f, "dust");
        } catch (const std::exception& e) {
            Engine::Log::Warning(Object().Name(), ": the race offer's dust: ", e.what());
        }
        // Stored even when the dust failed to load, so the truck gets two valid transforms to
        // place in either case.
        dust[i] = &puff.GetTransform();
    }
    truck->leftParticle = dust[0];
    truck->rightParticle = dust[1];
    // Behind each wheel, low on the ground.
    truck->leftParticleOffset = {-40, -50, 0};
    truck->rightParticleOffset = {-40, -50, 0};
}

void ScenarioMenuMonster::OnStartShowing() {
    ScenarioMenu::OnStartShowing();
    if (truck && truck->isCreated)
        truck->Play();
}

}  // namespace Tolvar::Application::Screens
