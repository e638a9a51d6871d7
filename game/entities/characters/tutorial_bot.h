#pragma once
// The tutorial's bot: it waits at its place until the tutorial has the user stop the car, then
// drives off half a second later.
#include "game/entities/characters/bot.h"

namespace Tolvar::Application::Entities {

class TutorialBot : public Bot {
public:
    static constexpr float runDelay = 0.5f;

    class Crash : public HostedState<TutorialBot, Bot::Crash> {};
    class Idle : public HostedState<TutorialBot, Character::Idle> {};
    class Run : public HostedState<TutorialBot, Character::Run> {
    public:
        void OnEnter(State* previous) override;
        void Update() override;
    };

    void Subscribe() override;
    void Unsubscribe() override;
    void SetStartState() override { SetState<Idle>(); }

    virtual void OnTutorialPlayerStoppedCar();

protected:
    void DeclareStates(StateRegistration<CharacterState>& states) override;
};

}  // namespace Tolvar::Application::Entities
