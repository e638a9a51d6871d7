/*
 * Adds a black-out and a start countdown to the scenario screen for the monster race. The bar
 * begins hidden; entering the stadium fades the screen to dark, the bar is switched on behind that
 * darkness, and the dark fades away again. Timer ticks then drive the countdown figure, which the
 * start of the race removes. A reset takes the whole screen down without animation.
 */
#include "game/screens/scenario_game_monster.h"

#include <string>

#include "engine/core/transform.h"
#include "engine/tween/ease.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "framework/managers/settings_manager.h"
#include "game/entities/ui/progress_bar.h"
#include "game/entities/ui/ui_layout.h"
#include "game/events/events.h"
#include "game/settings/scenario_settings.h"

namespace Tolvar::Application::Screens {

using Node = ::Tolvar::Entities::Node;

void ScenarioGameMonster::BuildLayout() {
    // The base goes first because it creates progressBar, which the last step here moves to the
    // front.
    ScenarioGame::BuildLayout();
    Engine::SceneObject& root = Object();
    Engine::SceneObject& dim = Ui::Stretched(root, "background");
    Ui::Picture(dim, "", false, Ui::Palette::curtain);
    dim.AddComponent<Engine::CanvasGroup>().SetAlpha(0);
    background = &Ui::Attach<Node>(dim);
    Engine::SceneObject& figure = Ui::Element(root, "countdown", {0.5f, 0.5f}, {0, 200}, {600, 400});
    countdownText = &Ui::Label(figure, "3", 320, Ui::Palette::gold);
    countdown = &Ui::Attach<Node>(figure);
    figure.SetActive(false);
    // The bar above the black-out.
    progressBar->GetTransform().SetAsLastSibling();
}

void ScenarioGameMonster::Subscribe() {
    ScenarioGame::Subscribe();
    Events::PlayerEnterMonsterStadium += {this, &ScenarioGameMonster::OnPlayerEnterMonsterStadium};
    Events::MonsterRaceStartTimerTicked += {this, &ScenarioGameMonster::OnMonsterRaceStartTimerTicked};
    Events::MonsterRaceStarted += {this, &ScenarioGameMonster::OnMonsterRaceStarted};
    Events::Reset += {this, &ScenarioGameMonster::OnReset};
}

void ScenarioGameMonster::Unsubscribe() {
    ScenarioGame::Unsubscribe();
    Events::PlayerEnterMonsterStadium -= {this, &ScenarioGameMonster::OnPlayerEnterMonsterStadium};
    Events::MonsterRaceStartTimerTicked -= {this, &ScenarioGameMonster::OnMonsterRaceStartTimerTicked};
    Events::MonsterRaceStarted -= {this, &ScenarioGameMonster::OnMonsterRaceStarted};
    Events::Reset -= {this, &ScenarioGameMonster::OnReset};
}

void ScenarioGameMonster::OnStartShowing() {
    // The base switches the bar on, so hiding it has to come after this call.
    ScenarioGame::OnStartShowing();
    if (progressBar)
        progressBar->Object().SetActive(false);
    if (background)
        background->GetComponent<Engine::CanvasGroup>()->SetAlpha(0);
    if (countdown)
        countdown->Object().SetActive(false);
}

void ScenarioGameMonster::OnPlayerEnterMonsterStadium() {
    if (!isCreated)
        Show();
    // The lines below use background without a null check, so the layout must exist by now.
    EnsureLayout();
    const auto& s = ::Tolvar::Managers::SettingsManager::GetSettings<Settings::Monster>();
    // Entering again may interrupt an earlier black-out, so that one is stopped and the alpha goes
    // back to 0 before the new one starts.
    background->StopTweens(false, false);
    background->GetComponent<Engine::CanvasGroup>()->SetAlpha(0);
    background->Fade(s.fadeInTime, 1.0f).SetEase(Engine::Ease::InOutSine);
    // Queued between the two fades, so the bar appears at full darkness and is not seen popping
    // in. Moving it behind the second fade would show the switch.
    background->Finish([this] {
        if (progressBar)
            progressBar->Object().SetActive(true);
    });
    background->Fade(s.fadeOutTime, 0.0f).SetEase(Engine::Ease::InOutSine);
    background->Sequence().SetUpdate(true);
}

// Each tick replaces the figure: 3, 2 and 1 are written as numbers, and zero or less becomes GO!.
// The tick itself activates the figure, so nothing has to prepare it.
void ScenarioGameMonster::OnMonsterRaceStartTimerTicked(int seconds) {
    EnsureLayout();
    countdown->Object().SetActive(true);
    Ui::SetLabel(*countdownText, seconds > 0 ? std::to_string(seconds) : std::string("GO!"));
    countdown->StopTweens(false, false);
    // A tick may cut off the last pop at, say, 1.1; starting again from 1 keeps the pops alike and
    // stops the size from drifting.
    countdown->GetTransform().SetLocalScale({1, 1, 1});
    countdown->Scale(0.1f, 1.2f);
    countdown->Scale(0.1f, 1.0f);
    countdown->Sequence().SetUpdate(true);
}

void ScenarioGameMonster::OnMonsterRaceStarted() {
    // The pointer is null as long as the layout has not been built.
    if (countdown)
        countdown->Object().SetActive(false);
}

void ScenarioGameMonster::OnReset() {
    if (isCreated)
        InstantHide();
}

}  // namespace Tolvar::Application::Screens
