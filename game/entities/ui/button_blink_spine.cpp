/*
 * Builds the glint overlay and drives its rhythm. With a usable skeleton the first play starts on
 * enable, and its completion sets up a looping delay that replays it; without one a looping scale
 * tween takes over. The skeletal path keeps its tweens on the spine node, the pulse on this node.
 */
#include "game/entities/ui/button_blink_spine.h"

#include "engine/tween/ease.h"
#include "framework/entities/spine.h"
#include "game/entities/ui/ui_layout.h"

namespace Tolvar::Application::Entities {

ButtonBlinkSpine& ButtonBlinkSpine::Decorate(Engine::SceneObject& button) {
    Engine::SceneObject& corner = Ui::Element(button, "blink", {1, 1}, {-30, -24}, {60, 60});
    // Inactive until its spine is known, so the first enable plays the glints, not the pulse.
    corner.SetActive(false);
    ::Tolvar::Entities::Spine& glints = Ui::Skeletal(corner, "Sparkles");
    ButtonBlinkSpine& blink = Ui::Attach<ButtonBlinkSpine>(corner);
    blink.spine = &glints;
    corner.SetActive(true);
    return blink;
}

void ButtonBlinkSpine::OnEnable() {
    Node::OnEnable();
    RunAnimation();
}

void ButtonBlinkSpine::RunAnimation() {
    if (!spine || !spine->State()) {
        Pulse();
        return;
    }
    spine->StopTweens(true, false);
    spine->StopAnimations();
    spine->StartAnimation(animationName, false, [this] { Replay(); });
}

void ButtonBlinkSpine::Replay() {
    ::Tolvar::Entities::Spine* s = spine;
    // Cleared so that later plays, which the loop below starts itself, do not come back here and
    // stack another loop.
    s->completeAction = nullptr;
    s->Delay(repeatDelay, [this, s] {
        s->StopAnimations();
        s->StartAnimation(animationName, false);
    });
    s->Loops();
    s->Sequence();
}

void ButtonBlinkSpine::Pulse() {
    StopTweens(true, false);
    SetScale(1.0f);
    Scale(0.12f, 1.12f).SetEase(Engine::Ease::OutQuad);
    Scale(0.18f, 1.0f).SetEase(Engine::Ease::InQuad);
    // The pause is part of the loop, so one cycle lasts 0.12 + 0.18 + 3 = 3.3 s.
    Delay(repeatDelay);
    Loops();
    Sequence();
}

}  // namespace Tolvar::Application::Entities
