#pragma once
// The pieces of the monster race's blocks.
//
// MonsterBlockStadium: its block's player line is closed until the race is accepted (the user's
// old car rolls straight in to the stadium stop).
// MonsterBlockFinish: the finish block's bot and player lines stay closed until the level is
// finished; then the winner's line opens and the winner drives onto the pedestal.
// MonsterCameraFinish: at the finish the camera flies to `offset` past the end of the race,
// turned like the track, with `rotation` and `fov`, over `time` with `easing`.
// MonsterPedestalLift: the first car in its trigger, once 0.2 m past the pedestal, stops, is
// turned and drawn onto the pedestal, which rises `liftOffsetY` and turns to `liftRotatation`
// over `liftTime`.
// MonsterTrafficLight: red, then yellow at ticks 2 and 1, green at 0.
// MonsterCarIdleTubeParticlesController: a parked truck idling (smoke) that revs (boost flames)
// while the stop is offered.
#include <vector>

#include "engine/core/color.h"
#include "engine/core/vector.h"
#include "engine/physics/wheel_collider.h"
#include "game/entities/entity.h"

namespace Engine {
class Collider;
class Renderer;
}  // namespace Engine

namespace Tolvar::Application::Entities {
class Car;
class Particle;
}  // namespace Tolvar::Application::Entities

namespace Tolvar::Application::Scenarios {

class MonsterBlockStadium : public Entities::Entity {
public:
    void OnCreate() override;
    void Subscribe() override;
    void Unsubscribe() override;
    virtual void OnScenarioAccepted();
};

class MonsterBlockFinish : public Entities::Entity {
public:
    void OnCreate() override;
    void Subscribe() override;
    void Unsubscribe() override;
    virtual void OnLevelFinished(int level);
};

class MonsterCameraFinish : public Entities::Entity {
public:
    Engine::Vector3 offset;
    Engine::Vector3 rotation;
    float fov = 60;
    float time = 1;
    int32_t easing = 0;

    void Subscribe() override;
    void Unsubscribe() override;
    virtual void OnLevelFinished(int level);
};

class MonsterPedestalLift : public Entities::Entity {
public:
    static constexpr float defaultLiftTime = 2.0f;
    static constexpr float defaultLiftOffsetY = 10.0f;
    static constexpr float defaultLiftRotatation = -60.0f;
    static constexpr float passDistance = 0.2f;

    ::Tolvar::Entities::Node* pedestal = nullptr;
    float liftTime = defaultLiftTime;
    float liftOffsetY = defaultLiftOffsetY;
    float liftRotatation = defaultLiftRotatation;
    Entities::Car* car = nullptr;
    bool isLifted = false;

    void OnCreate() override;
    void OnDestroy() override;
    void OnTriggerEnter(Engine::Collider& other) override;
    void OnTriggerExit(Engine::Collider& other) override;
    void FixedUpdate() override;
    virtual void Lift();
};

enum class TrafficLightColor { Red = 0, Yellow = 1, Green = 2 };

class MonsterTrafficLight : public Entities::Entity {
public:
    static constexpr Engine::Color offColor{0.6f, 0.6f, 0.6f, 1};

    std::vector<Engine::Renderer*> lightsRenderers;
    std::vector<::Tolvar::Entities::Node*> leftFlashLights;
    std::vector<::Tolvar::Entities::Node*> rightFlashLights;
    Engine::Color redFlashColor{1, 0.2f, 0.15f, 1};
    Engine::Color yellowFlashColor{1, 0.8f, 0.1f, 1};
    Engine::Color greenFlashColor{0.3f, 1, 0.3f, 1};

    void OnCreate() override;
    void Subscribe() override;
    void Unsubscribe() override;
    virtual void OnMonsterRaceStartTimerTicked(int seconds);
    // Only `color` lit.
    void Show(TrafficLightColor color);
    bool IsOn(TrafficLightColor color) const;
};

class MonsterCarIdleTubeParticlesController : public Entities::Entity {
public:
    std::vector<Entities::Particle*> smokeParticles;
    std::vector<Entities::Particle*> boostParticles;

    void OnCreate() override;
    void Subscribe() override;
    void Unsubscribe() override;
    virtual void OnScenarioStopStarted();
    virtual void OnScenarioStopFinished();
    void SetSmoke(bool smoke);
};

}  // namespace Tolvar::Application::Scenarios
