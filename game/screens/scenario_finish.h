#pragma once
// The result of a special scenario, one screen per kind: shown in the Finish state of a won level
// of its kind. It pays when there is something to pay (the bags still in the getaway car, a race
// won), the coins go to the balance and the store at once, and its button counts them up on the
// coin counter and starts the next attempt.
#include <cstdint>

#include "game/generation/scenario_type.h"
#include "game/screens/screen.h"

namespace Engine {
class Text;
}

namespace Tolvar::Application::Entities {
class ExtendedButton;
}

namespace Tolvar::Application::Screens {

class ScenarioFinish : public Screen {
public:
    ScenarioType scenarioType = ScenarioType::None;
    int32_t rewardAmount = 0;
    ::Tolvar::Entities::Node* background = nullptr;
    ::Tolvar::Entities::Node* coinPanel = nullptr;
    Engine::SceneObject* successText = nullptr;
    Engine::SceneObject* loseText = nullptr;
    Engine::Text* coinText = nullptr;
    Entities::ExtendedButton* acceptButton = nullptr;

    void Subscribe() override;
    void Unsubscribe() override;
    void OnStartShowing() override;
    void OnStartHiding() override;

    bool IsCurrent() const;
    virtual void OnStateChanged();
    virtual bool ShouldReward() = 0;
    virtual int32_t GetReward() = 0;
    void RewardPlayer();
    virtual void OnAcceptButtonClick();

protected:
    void BuildLayout() override;
    virtual const char* SuccessText() const = 0;
    virtual const char* LoseText() const = 0;
};

class ScenarioFinishBank : public ScenarioFinish {
public:
    ScenarioFinishBank() { scenarioType = ScenarioType::Bank; }
    bool ShouldReward() override { return GetReward() != 0; }
    int32_t GetReward() override;

protected:
    const char* SuccessText() const override { return "Got away with it!"; }
    const char* LoseText() const override { return "No money left..."; }
};

class ScenarioFinishMonster : public ScenarioFinish {
public:
    ScenarioFinishMonster() { scenarioType = ScenarioType::Monster; }
    bool ShouldReward() override;
    int32_t GetReward() override;

protected:
    const char* SuccessText() const override { return "You are the champion!"; }
    const char* LoseText() const override { return "The champion won"; }
};

}  // namespace Tolvar::Application::Screens
