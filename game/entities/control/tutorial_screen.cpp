/*
 * Builds the tutorial's text and hand when it wakes, then shows and hides them as two game events
 * ask. Awake runs LayOut, which finds the children by name and fills the three pointers;
 * OnStartShowing later uses them to restart the pulse and the lifting finger. Each pointer may
 * stay null, so both methods test it before use, and a missing child costs only its own part of
 * the picture.
 */
#include "game/entities/control/tutorial_screen.h"

#include <exception>

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/resources/resources.h"
#include "engine/text/font.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "framework/entities/spine.h"
#include "game/entities/ui/ui_layout.h"
#include "game/events/events.h"

namespace Tolvar::Application::Screens {

using Node = ::Tolvar::Entities::Node;

namespace {
// Gives nullptr both when no child has this name and when the child carries no Node, so callers
// test the result.
Node* Child(Node& of, const char* name) {
    Engine::Transform* t = of.GetTransform().Find(name);
    return t ? t->Object().GetComponent<Node>() : nullptr;
}
}  // namespace

void Tutorial::Awake() {
    Screen::Awake();
    LayOut();
}

void Tutorial::LayOut() {
    textDescription = Child(*this, "description");
    hand = Child(*this, "hand");
    Engine::RectTransform::Of(Object()).StretchToParent();
    if (textDescription) {
        Engine::RectTransform& r = Engine::RectTransform::Of(textDescription->Object());
        // Anchored from the left edge to the right at mid-height: the width follows the parent and
        // only the height of 200 is fixed.
        r.SetAnchors({0, 0.5f}, {1, 0.5f});
        r.SetPivot({0.5f, 0.5f});
        r.SetSizeDelta({0, 200});
        r.SetAnchoredPosition({0, -120});
        if (auto* text = textDescription->GetComponent<Engine::Text>()) {
            text->SetText(descriptionText);
            text->fontSize = 92;
            text->alignment = Engine::TextAnchor::MiddleCenter;
            text->color = Engine::Color::White();
            // Without the font resource the text keeps the font it already has.
            if (Engine::Resources::Exists("Fonts/DejaVuSans-Bold"))
                text->font = Engine::Resources::Load<Engine::Font>("Fonts/DejaVuSans-Bold");
        }
    }
    if (hand) {
        Engine::RectTransform& r = Engine::RectTransform::Of(hand->Object());
        r.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        r.SetPivot({0.5f, 0.5f});
        r.SetSizeDelta({260, 260});
        r.SetAnchoredPosition({0, -420});
        if (auto* image = hand->GetComponent<Engine::Image>()) {
            // The hand's own image is there for its place and size only: alpha 0 hides it, and it
            // must not take touches over its 260 by 260 square.
            image->raycastTarget = false;
            image->color = Engine::Color(1, 1, 1, 0);
        }
        // The fingertip a little above the middle of the hand's square.
        Engine::SceneObject& tip = Ui::Element(hand->Object(), "skeleton", {0.5f, 0.5f}, {-30, 70}, {10, 10});
        // Set only here, so handSpine stays null when there is no "hand" child. The tip lies at
        // (-30, -420 + 70), that is (-30, -350) from the screen's middle.
        handSpine = &Ui::Skeletal(tip, "Hand", 1.1f);
    }
}

void Tutorial::Subscribe() {
    Screen::Subscribe();
    Events::TutorialTriggerConnected += {this, &Tutorial::OnTutorialTriggerConnected};
    Events::TutorialPlayerStoppedCar += {this, &Tutorial::OnTutorialPlayerStoppedCar};
}

// Takes off the same pairs of object and method that Subscribe adds; a handler added there needs
// its line here too.
void Tutorial::Unsubscribe() {
    Screen::Unsubscribe();
    Events::TutorialTriggerConnected -= {this, &Tutorial::OnTutorialTriggerConnected};
    Events::TutorialPlayerStoppedCar -= {this, &Tutorial::OnTutorialPlayerStoppedCar};
}

void Tutorial::OnTutorialTriggerConnected() {
    Show();
}

void Tutorial::OnTutorialPlayerStoppedCar() {
    Hide();
}

void Tutorial::OnStartShowing() {
    Screen::OnStartShowing();
    if (textDescription) {
        // A pulse from an earlier showing may have been cut at a scale such as 1.03, so it is
        // stopped and the scale set back to 1 before the new one is built.
        textDescription->StopTweens(false, false);
        textDescription->GetTransform().SetLocalScale({1, 1, 1});
        textDescription->Delay(0.5f);
        textDescription->Sequence();
        // Up and down end at 1.0, where the round began, so the loop repeats without a jump.
        textDescription->Scale(0.15f, 1.05f).SetEase(Engine::Ease::InSine);
        textDescription->Scale(0.15f, 1.0f).SetEase(Engine::Ease::OutSine);
        textDescription->Scale(0.15f, 1.05f).SetEase(Engine::Ease::InSine);
        textDescription->Scale(0.15f, 1.0f).SetEase(Engine::Ease::OutSine);
        textDescription->Loops();
        textDescription->Sequence();
    }
    if (handSpine) {
        handSpine->Reset();
        handSpine->StartAnimation("lift", true);
    }
}

}  // namespace Tolvar::Application::Screens
