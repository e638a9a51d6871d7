/*
 * Raises the two halves of a bridge and turns its gears when the button is pressed. ActivateBridge
 * starts a turn for each node, all of the same length, and StopBridge ends them; creation,
 * destruction and the level's finish all go through StopBridge.
 */
#include "game/entities/mechanisms/draw_bridge.h"

#include "engine/core/transform.h"
#include "game/entities/mechanisms/push_button.h"
#include "game/entities/mechanisms/turn.h"
#include "game/events/events.h"

namespace Tolvar::Application::Entities {

void DrawBridge::OnCreate() {
    StopBridge();  // the block's stored values put the halves and gears back
}

void DrawBridge::OnDestroy() {
    StopBridge();
}

void DrawBridge::Subscribe() {
    // The button taken here is kept, so it is subscribed once and is the one released later,
    // whatever pushButton then holds.
    if (pushButton && !subscribedButton) {
        pushButton->pushButtonPressed += {this, &DrawBridge::OnPushButtonPressed};
        subscribedButton = pushButton;
    }
    // Outside the test above: the finish is heard even by a bridge without a button.
    Events::FinishState += {this, &DrawBridge::OnFinishState};
}

void DrawBridge::Unsubscribe() {
    if (subscribedButton) {
        subscribedButton->pushButtonPressed -= {this, &DrawBridge::OnPushButtonPressed};
        subscribedButton = nullptr;
    }
    Events::FinishState -= {this, &DrawBridge::OnFinishState};
}

void DrawBridge::ActivateBridge() {
    for (Node* gear : gears)
        if (gear)
            TurnBy(*gear, {gearsAngle, 0, 0}, rotationTime);
    // Opposite angles over the same time keep the halves level with each other all the way.
    RotateBridgePart(firstBridgePart, rotationTime, angle, Engine::Ease::Linear);
    RotateBridgePart(secondBridgePart, rotationTime, -angle, Engine::Ease::Linear);
}

void DrawBridge::RotateBridgePart(Node* node, float time, float by, Engine::Ease ease) {
    if (!node)
        return;
    TurnBy(*node, {by, 0, 0}, time, ease);
}

// The halves stay at the angle they have reached: the turn is linear, so a stop after 0.5 s leaves
// them at 12.5 and -12.5 degrees.
void DrawBridge::StopBridge() {
    StopTweens(true, false);
    if (firstBridgePart)
        firstBridgePart->StopTweens(true, false);
    if (secondBridgePart)
        secondBridgePart->StopTweens(true, false);
    for (Node* gear : gears)
        if (gear)
            gear->StopTweens(true, false);
}

}  // namespace Tolvar::Application::Entities
