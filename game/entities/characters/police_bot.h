#pragma once
// A police car of the bank robbery. It waits (Idle, its car held still) while the getaway car is
// within 30 m of it, and once a scenario runs and the user is further away it gives chase along
// the player line (points within 13 m, steering wherever it is). Close behind the user (under
// 30 m) it is held at 30 % of the user's speed cap, so it harries without simply ramming. Ramming
// the getaway car sends it back to Idle; the won level ends the chase (Finish1: coasting).
#include "game/entities/characters/bot.h"

namespace Tolvar::Application::Entities {

class PoliceBot : public Bot {
public:
    static constexpr float distanceToStartChasePlayer = 30.0f;
    static constexpr float tailSpeedShare = 0.3f;

    class Crash : public HostedState<PoliceBot, Bot::Crash> {};
    class Finish1 : public HostedState<PoliceBot, Character::Finish1> {
    public:
        void OnEnter(State* previous) override;
    };
    class Idle : public HostedState<PoliceBot, Character::Idle> {
    public:
        void Update() override;
    };
    class Run : public HostedState<PoliceBot, Bot::Run> {
    public:
        float maxSpeedOnPlayerTail = 0;
        void OnEnter(State* previous) override;
        void Update() override;
        float GetDistanceToPlayer();
        void UpdateSpeed();
    };

    void Subscribe() override;
    void Unsubscribe() override;
    const SerializedBlockData* GetCarData() override;
    void SetStartState() override { SetState<Idle>(); }
    const std::vector<Engine::Vector3>* GetPoints() override;
    float GetPointsFindDistace() override { return 3.0f; }
    bool IsSteeringAvailable() override { return isSteeringAvailable; }
    void OnPointUnavailable() override { ResetPoints(); }

    virtual void OnScenarioStopStarted();
    virtual void OnLevelSucceed(int level, int stage);
    // A player exists and is more than 30 m away.
    virtual bool HasToChasePlayer();

protected:
    void DeclareStates(StateRegistration<CharacterState>& states) override;
};

}  // namespace Tolvar::Application::Entities
