#include "game/boot/game_registration.h"

#include "framework/settings/data_asset.h"
#include "game/generation/level_data.h"
#include "game/managers/settings_manager.h"
#include "game/serialization/block_marker_serializers.h"

namespace Tolvar::Application {

void RegisterGame() {
    Serialization::RegisterBlockMarkers();
    DataAssets::Register<Generation::PartData>();
    DataAssets::Register<Generation::LevelData>();
    Managers::SettingsManager::RegisterAssets();
}

}  // namespace Tolvar::Application
