#pragma once
// Small pieces of the track's templates:
//  - the suspension bridges: kinds of their own (one pool and template each), no behaviour;
//  - Trailer: a towed body whose centre of mass the car sets (UpdateCar);
//  - FlashLight: a sprite lamp coloured on request;
//  - GravityScale: a plain component adding `scale` times the world's gravity to its body every
//    physics step (1: twice as heavy; -1: weightless);
//  - ResetableJoint, BrakeableResetableJoint: joint helpers that do nothing.
#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/vector.h"
#include "game/entities/entity.h"

namespace Engine {
class Rigidbody;
class SpriteRenderer;
}  // namespace Engine

namespace Tolvar::Application::Entities {

class SuspensionBridge : public Entity {};
class SuspensionBridgeLong : public Entity {};
class SuspensionBridgeMiddle : public Entity {};
class SuspensionBridgeShort : public Entity {};

class Trailer : public Entity {
public:
    Engine::Vector3 massCenter;
    Engine::Rigidbody* body = nullptr;

    void Awake() override;
    void UpdateCar();
};

class FlashLight : public Entity {
public:
    Engine::SpriteRenderer* spriteRenderer = nullptr;

    void Awake() override;
    void SetColor(Engine::Color color);
};

}  // namespace Tolvar::Application::Entities

namespace Tolvar::Application {

class GravityScale : public Engine::Component {
public:
    float scale = 0;
    Engine::Rigidbody* cachedRigidbody = nullptr;

    void Awake() override;
    void FixedUpdate() override;
};

class ResetableJoint : public Engine::Component {
public:
    virtual void ResetJoint() {}
};

class BrakeableResetableJoint : public ResetableJoint {
public:
    virtual void BreakJoint() {}
};

}  // namespace Tolvar::Application
