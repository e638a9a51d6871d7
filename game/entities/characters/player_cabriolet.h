#pragma once
// The user's driver of the bank robbery, on the getaway convertible. When the level is won it
// does not roll to a stop at the finish: it races on at its cap along the road and is gone 6 s
// later.
#include "game/entities/characters/player.h"

namespace Tolvar::Application::Entities {

class PlayerCabriolet : public Player {
public:
    static constexpr float destroyDelay = 6.0f;
    static constexpr std::string_view destroySequenceName = "cabriolet.destroy";

    class Crash : public HostedState<PlayerCabriolet, Player::Crash> {};
    class Finish1 : public HostedState<PlayerCabriolet, Player::Finish1> {
    public:
        void OnEnter(State* previous) override;
        void Update() override;
        void DestroyWithDelay(float delay);
    };
    class Idle : public HostedState<PlayerCabriolet, Player::Idle> {};
    class Run : public HostedState<PlayerCabriolet, Player::Run> {};

    void Subscribe() override;
    void Unsubscribe() override;
    const SerializedBlockData* GetCarData() override;
    // The won level already sent the car on its way; the finish state changes nothing more.
    void OnFinishState() override;

    virtual void OnLevelSucceed(int level, int stage);

protected:
    void DeclareStates(StateRegistration<CharacterState>& states) override;
};

}  // namespace Tolvar::Application::Entities
