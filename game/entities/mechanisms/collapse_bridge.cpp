/*
 * Drops a bridge piece by piece after its button is pressed. CrashBridge gives each part its
 * delay, CrashBridgePart adds one for each sub-part, ShakePart shakes the node and FallPart
 * releases its body. ResetPart undoes this for the next use, stopping the timers before it touches
 * the bodies.
 */
#include "game/entities/mechanisms/collapse_bridge.h"

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/physics/rigidbody.h"
#include "game/entities/mechanisms/push_button.h"
#include "game/entities/mechanisms/settle.h"

namespace Tolvar::Application::Entities {

Engine::Rigidbody* CollapseBridgePart::BodyOf(Node* node) {
    return node ? node->Object().GetComponentInChildren<Engine::Rigidbody>(true) : nullptr;
}

// The waits run on the part and the shakes on the sub-parts, so both are stopped; one left running
// could still reach FallPart after a reset.
void CollapseBridgePart::StopAll() {
    StopTweens(true, false);
    for (Node* n : parts)
        if (n)
            n->StopTweens(true, false);
}

void CollapseBridgePart::ResetPart() {
    StopAll();
    // The sub-parts' poses are the block's stored values; the motion is not stored.
    for (Node* n : parts) {
        if (!n)
            continue;
        Engine::Vector3 p = n->GetTransform().LocalPosition();
        p.y = 0;
        n->GetTransform().SetLocalPosition(p);
        if (Engine::Rigidbody* body = BodyOf(n)) {
            body->SetIsKinematic(true);
            Settle(*body);
        }
    }
}

void CollapseBridgePart::CrashBridgePart(float delay) {
    for (size_t j = 0; j < parts.size(); ++j) {
        Node* node = parts[j];
        if (!node)
            continue;
        // Each sub-part gets its own sequence, so all delays count from the press. Part 2,
        // sub-part 3 starts at 0.2 + 0.15 = 0.35 s and, after a shake of 0.4 s, drops at 0.75 s. A
        // null entry is skipped but keeps its slot in the timing.
        Delay(delay + static_cast<float>(j) * subPartDelay, [this, node] { ShakePart(node); });
        Sequence();
    }
}

void CollapseBridgePart::ShakePart(Node* node) {
    node->MoveLocalBy(shakeTime, shakeOffset).SetEase(Engine::Ease::InOutQuad);
    // The way back cancels the way out, so the node is where it stood when it falls.
    node->MoveLocalBy(shakeTime, shakeOffset * -1.0f).SetEase(Engine::Ease::InOutQuad);
    node->Loops(shakesCount, Engine::LoopType::Restart);
    node->Complete([this, node] { FallPart(node); });
    node->Sequence();
}

void CollapseBridgePart::FallPart(Node* node) {
    if (Engine::Rigidbody* body = BodyOf(node)) {
        body->SetIsKinematic(false);
        body->SetUseGravity(true);
        body->WakeUp();
    }
}

void CollapseBridge::OnCreate() {
    for (CollapseBridgePart* p : parts)
        if (p)
            p->ResetPart();
}

void CollapseBridge::Subscribe() {
    // Remembering the button keeps a second Subscribe from adding the handler twice, and lets
    // Unsubscribe reach the right button even if pushButton has changed since.
    if (pushButton && !subscribedButton) {
        pushButton->pushButtonPressed += {this, &CollapseBridge::OnPushButtonPressed};
        subscribedButton = pushButton;
    }
}

void CollapseBridge::Unsubscribe() {
    if (subscribedButton) {
        subscribedButton->pushButtonPressed -= {this, &CollapseBridge::OnPushButtonPressed};
        subscribedButton = nullptr;
    }
}

void CollapseBridge::CrashBridge() {
    for (size_t i = 0; i < parts.size(); ++i)
        if (parts[i])
            parts[i]->CrashBridgePart(static_cast<float>(i) * crashPartDelay);
}

}  // namespace Tolvar::Application::Entities
