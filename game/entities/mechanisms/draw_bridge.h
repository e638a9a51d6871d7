#pragma once
// A draw-bridge of two halves: when its plate fires, the first half turns up by 25 degrees about
// its hinge (local x), the second by -25 (the two meet as a ramp), and every gear turns by 250
// degrees, each over one second. Created again from the pool it stands as its block stores it;
// the level's Finish stops it where it is.
#include <vector>

#include "engine/core/quaternion.h"
#include "engine/tween/ease.h"
#include "game/entities/entity.h"

namespace Tolvar::Application::Entities {

class PushButton;

class DrawBridge : public Entity {
public:
    static constexpr float angle = 25.0f;
    static constexpr float rotationTime = 1.0f;
    static constexpr float gearsAngle = 250.0f;

    Node* firstBridgePart = nullptr;
    Node* secondBridgePart = nullptr;
    std::vector<Node*> gears;
    PushButton* pushButton = nullptr;

    void OnCreate() override;
    void OnDestroy() override;
    void Subscribe() override;
    void Unsubscribe() override;

    virtual void OnPushButtonPressed() { ActivateBridge(); }
    virtual void OnFinishState() { StopBridge(); }
    void ActivateBridge();
    static void RotateBridgePart(Node* node, float time, float angle, Engine::Ease ease);

private:
    void StopBridge();

    PushButton* subscribedButton = nullptr;
};

}  // namespace Tolvar::Application::Entities
