/*
 * Asks whether to leave the game when the back key is pressed. OnEscapeButtonClicked opens the
 * dialog unless the game is preloading or an advert is up, which the AdShowed and AdHidden events
 * record in advertShowing. The panel grows first and its two buttons follow; one quits the
 * application, the other hides the dialog. The game's state is not changed along the way.
 */
#include "game/screens/quit.h"

#include "engine/core/application.h"
#include "engine/tween/ease.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "framework/events/events.h"
#include "game/entities/ui/extended_button.h"
#include "game/entities/ui/ui_layout.h"
#include "game/events/events.h"
#include "game/screens/screen_states.h"

namespace Tolvar::Application::Screens {

Quit::Quit() {
    orderInParent = 50;
    showingAnimationTime = 0.3f;
    hidingAnimationTime = 0.2f;
}

void Quit::BuildLayout() {
    Engine::SceneObject& root = Object();
    Engine::RectTransform::Of(root).StretchToParent();
    // The dimming picture also takes the touches beside the panel, so the game below does not get
    // them.
    Ui::Picture(Ui::Stretched(root, "dim"), "", false, Ui::Palette::dim).raycastTarget = true;
    Engine::SceneObject& panel = Ui::Element(root, "panel", {0.5f, 0.5f}, {0, 0}, {860, 620});
    Ui::Picture(panel, "Panel");
    panelBackground = &Ui::Attach<::Tolvar::Entities::Node>(panel);
    Ui::Label(Ui::Element(panel, "title", {0.5f, 1}, {0, -70}, {760, 110}), "QUIT THE GAME?", 76,
              Ui::Palette::ink);
    Ui::Label(Ui::Element(panel, "text", {0.5f, 1}, {0, -190}, {760, 90}), "Your progress is saved.", 50,
              Engine::Color{0.35f, 0.4f, 0.5f, 1});
    // At 330 wide and centred on -190 and 190, the buttons reach from -355 to -25 and from 25 to
    // 355, which leaves a gap of 50 inside the panel's 860.
    yesButton =
        &Ui::MakeButton<Entities::ExtendedButton>(panel, "yes", "ButtonRed", "QUIT", {0.5f, 0}, {-190, 70},
                                                  {330, 160}, [this] { OnYesButtonClocked(); });
    noButton =
        &Ui::MakeButton<Entities::ExtendedButton>(panel, "no", "ButtonGreen", "PLAY", {0.5f, 0}, {190, 70},
                                                  {330, 160}, [this] { OnNoButtonClicked(); });
}

void Quit::Subscribe() {
    Screen::Subscribe();
    Events::EscapeButtonClicked += {this, &Quit::OnEscapeButtonClicked};
    ::Tolvar::Events::AdShowed += {this, &Quit::OnAdShowed};
    ::Tolvar::Events::AdHidden += {this, &Quit::OnAdHidden};
}

void Quit::Unsubscribe() {
    Screen::Unsubscribe();
    Events::EscapeButtonClicked -= {this, &Quit::OnEscapeButtonClicked};
    ::Tolvar::Events::AdShowed -= {this, &Quit::OnAdShowed};
    ::Tolvar::Events::AdHidden -= {this, &Quit::OnAdHidden};
}

void Quit::OnEscapeButtonClicked() {
    if (!StateIs(GameState::Preload) && !advertShowing)
        Show();
}

void Quit::OnStartShowing() {
    Screen::OnStartShowing();
    // An earlier opening may have been cut short, so its tweens stop before the scales go to 0;
    // one left running would go on changing them.
    panelBackground->StopTweens(true, false);
    panelBackground->SetScale(0.0f);
    for (Entities::ExtendedButton* b : {yesButton, noButton}) {
        b->StopTweens(true, false);
        b->SetScale(0.0f);
    }
    panelBackground->Scale(0.3f, 1.0f).SetEase(Engine::Ease::OutQuad);
    // The buttons are children of the panel. They stay at scale 0 while it grows for 0.3 s and
    // come in once it has its full size.
    panelBackground->Finish([this] {
        yesButton->AnimateShow();
        noButton->AnimateShow();
    });
    panelBackground->Sequence();
}

void Quit::OnYesButtonClocked() {
    Engine::Application::Quit();
}

void Quit::OnNoButtonClicked() {
    Hide();
}

void Quit::OnBackButtonClicked() {
    Hide();
}

}  // namespace Tolvar::Application::Screens
