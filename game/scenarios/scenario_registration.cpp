/*
 * Hands the scenarios' types to two registries, settings assets to DataAssets and everything that
 * is a component to ComponentKinds.
 */
#include "game/scenarios/scenario_registration.h"

#include "engine/core/kind.h"
#include "framework/settings/data_asset.h"
#include "game/entities/props/passenger.h"
#include "game/entities/props/pistol.h"
#include "game/entities/props/poolable_ragdoll.h"
#include "game/scenarios/monster_track_spine.h"
#include "game/screens/scenario_finish.h"
#include "game/screens/scenario_game.h"
#include "game/screens/scenario_game_monster.h"
#include "game/screens/scenario_menu.h"
#include "game/settings/scenario_settings.h"

namespace Tolvar::Application {

void RegisterScenarios() {
    // A further settings type belongs with these two, not in the component list below.
    DataAssets::Register<Settings::Bank>();
    DataAssets::Register<Settings::Monster>();
    // A kind is named by its template argument alone, so the header declaring its class has to be
    // included above.
    Engine::ComponentKinds::Register<Entities::Passenger>();
    Engine::ComponentKinds::Register<Entities::PassengerLayerChanger>();
    Engine::ComponentKinds::Register<Entities::PoliceMan>();
    Engine::ComponentKinds::Register<Entities::Driver>();
    Engine::ComponentKinds::Register<Entities::Projectile>();
    Engine::ComponentKinds::Register<Scenarios::MonsterTrackSpine>();
    // The screens come in Bank and Monster pairs, one pair each for menu, finish and game.
    Engine::ComponentKinds::Register<Screens::ScenarioMenuBank>();
    Engine::ComponentKinds::Register<Screens::ScenarioMenuMonster>();
    Engine::ComponentKinds::Register<Screens::ScenarioFinishBank>();
    Engine::ComponentKinds::Register<Screens::ScenarioFinishMonster>();
    Engine::ComponentKinds::Register<Screens::ScenarioGameBank>();
    Engine::ComponentKinds::Register<Screens::ScenarioGameMonster>();
}

}  // namespace Tolvar::Application
