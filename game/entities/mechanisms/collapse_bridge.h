#pragma once
// A bridge that falls apart behind the car. Its plate starts the collapse: part i gives way
// 0.1 s after part i - 1; within a part, sub-part j starts 0.05 s after sub-part j - 1, shakes
// (0.2 m back and aside and back again, four times, 0.4 s in all) and then drops: the rigid body
// under it stops being kinematic and falls.
//
// When created (again, from the pool) every part is reset: tweens stop, every sub-part stands at
// local y 0, and every body is kinematic and still where its block stores it.
#include <vector>

#include "engine/core/quaternion.h"
#include "engine/core/vector.h"
#include "game/entities/entity.h"

namespace Engine {
class Rigidbody;
}

namespace Tolvar::Application::Entities {

class PushButton;

class CollapseBridgePart : public Entity {
public:
    static constexpr int shakesCount = 4;
    static constexpr float subPartDelay = 0.05f;
    static constexpr float shakeTime = 0.05f;
    static constexpr Engine::Vector3 shakeOffset{-0.2f, 0, -0.2f};

    std::vector<Node*> parts;

    void OnCreate() override { ResetPart(); }
    void OnDestroy() override { StopAll(); }

    void ResetPart();
    void CrashBridgePart(float delay);
    void ShakePart(Node* node);
    void FallPart(Node* node);

private:
    void StopAll();
    static Engine::Rigidbody* BodyOf(Node* node);
};

class CollapseBridge : public Entity {
public:
    static constexpr float crashPartDelay = 0.1f;

    std::vector<CollapseBridgePart*> parts;
    PushButton* pushButton = nullptr;

    void OnCreate() override;
    void Subscribe() override;
    void Unsubscribe() override;

    virtual void OnPushButtonPressed() { CrashBridge(); }
    void CrashBridge();

private:
    PushButton* subscribedButton = nullptr;
};

}  // namespace Tolvar::Application::Entities
