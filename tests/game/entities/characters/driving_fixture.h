#pragma once
// The car world with the user's driver on its car, a block under it with a player line, and the
// touch surface: enough to drive the player by touches and to watch it follow its points.
#include "../car/car_fixture.h"
#include "engine/ui/event_handlers.h"
#include "game/entities/characters/player.h"
#include "game/entities/control/control.h"
#include "game/events/events.h"
#include "game/managers/cargo_manager.h"
#include "game/managers/control_manager.h"
#include "game/managers/player_manager.h"
#include "game/managers/states_manager.h"

namespace CarTest {

using Ent::Player;
using Events = Tolvar::Application::Events;
using Tolvar::Application::Managers::CargoManager;
using Tolvar::Application::Managers::ControlManager;
using Tolvar::Application::Managers::PlayerManager;
using Tolvar::Application::Managers::StatesManager;
using GameState = StatesManager::State;

class DrivingWorld : public CarWorld {
protected:
    void SetUp() override {
        CarWorld::SetUp();
        ControlManager::Initialize();
        PlayerManager::Initialize();
        CargoManager::isCargoLoaded = true;
    }

    // A car at `position` with the user's driver on it, started, idle.
    Player& MakePlayer(Vector3 position = {0, 0.6f, 0}) {
        TestCar t = ReadyCar(position, 0, false);
        SceneObject& o = scene.CreateObject("player");
        Player& p = o.AddComponent<Player>();
        p.car = t.car;
        t.car->SetCharacter(&p);
        p.GetTransform().SetParent(&t.car->GetTransform(), false);
        p.OnCreatePoints();
        p.EnableSteering();
        p.ChangeState<Player::Idle>();
        p.Subscribe();
        PlayerManager::player = &p;
        p.isCreated = true;
        return p;
    }

    // A block marker at `origin` with player points at the given world positions.
    Generation::BlockInfo& LineBlock(Vector3 origin, std::initializer_list<Vector3> points, bool rotary = false) {
        SceneObject& block = scene.CreateObject("line");
        block.GetTransform().SetPosition(origin);
        Generation::BlockInfo& info = rotary ? block.AddComponent<Generation::RotaryBlockInfo>()
                                             : block.AddComponent<Generation::BlockInfo>();
        SceneObject& parent = scene.CreateObject("navigation", &block.GetTransform());
        for (Vector3 p : points) {
            SceneObject& n = scene.CreateObject("nav", &parent.GetTransform());
            n.GetTransform().SetPosition(p);
            info.playerNavigationPoints.push_back(&n.GetTransform());
        }
        info.playerNavigationPointsParent = &parent.GetTransform();
        info.isPlayerNavigationPoints = points.size() > 0;
        info.isBotNavigationPoints = true;
        return info;
    }

    void Touch(Ent::Control& control, bool down) {
        Engine::PointerEventData data;
        if (down)
            control.OnPointerDown(data);
        else
            control.OnPointerUp(data);
    }
};

}  // namespace CarTest
