#pragma once
// The car world with the scenarios' settings (offer delays, pay) and drivers of any class on the
// fixture's cars.
#include "../entities/car/car_fixture.h"
#include "game/managers/scenarios_manager.h"
#include "game/scenarios/monster_win_checker.h"

namespace CarTest {

using Tolvar::Application::Managers::ScenariosManager;

class ScenarioWorld : public CarWorld {
protected:
    void SetUp() override {
        CarWorld::SetUp();
        Write("Settings/settings.application.json",
              R"({"$type": "Tolvar.Application.Settings.Application", "scenariosStartShowDelay": 10,
                  "scenariosShowDelay": 5, "bankMinRewardCurrency": 100, "bankMaxRewardCurrency": 300,
                  "monsterTruckRewardCurrency": 500, "cameraExitScenarioTransitionTime": 0.5})");
    }
    void TearDown() override {
        ScenariosManager::isScenarioRunning = false;
        ScenariosManager::currentScenarioType = ScenariosManager::ScenarioType::None;
        Tolvar::Application::Scenarios::MonsterWinChecker::isPlayerWin = false;
        Tolvar::Application::Scenarios::MonsterWinChecker::isBotWin = false;
        CarWorld::TearDown();
    }

    // A driver of class T on a settled car (of class TCar) at `position`, in state S.
    template <class T, class S, class TCar = Car>
    T& Driver(Vector3 position) {
        TestCar t = ReadyCar<TCar>(position, 0, false);
        SceneObject& o = scene.CreateObject("driver");
        T& d = o.AddComponent<T>();
        d.car = t.car;
        t.car->SetCharacter(&d);
        d.GetTransform().SetParent(&t.car->GetTransform(), false);
        d.template SetState<S>();
        d.isCreated = true;
        return d;
    }
};

}  // namespace CarTest
