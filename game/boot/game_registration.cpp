/*
 * Runs the game's registration calls in one fixed sequence: serializers, component kinds, data
 * asset classes, then scenarios.
 */
#include "game/boot/game_registration.h"

#include "framework/settings/data_asset.h"
#include "game/entities/characters/driving_kinds.h"
#include "game/generation/level_data.h"
#include "game/managers/settings_manager.h"
#include "game/popups/chests_kinds.h"
#include "game/scenarios/scenario_registration.h"
#include "game/screens/interface_kinds.h"
#include "game/screens/store/store_kinds.h"
#include "game/serialization/game_serializers.h"

namespace Tolvar::Application {

void RegisterGame() {
    RegisterGameSerializers();
    RegisterDrivingKinds();
    RegisterInterfaceKinds();
    RegisterStoreKinds();
    RegisterChestsKinds();
    // Each asset class is registered by its type, so a new one needs its own call; the settings
    // manager adds its own.
    DataAssets::Register<Generation::PartData>();
    DataAssets::Register<Generation::LevelData>();
    Managers::SettingsManager::RegisterAssets();
    RegisterScenarios();
}

}  // namespace Tolvar::Application
