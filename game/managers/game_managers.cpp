// A game manager joins the start-up sequence by one line here: {"ClassName", &Class::Initialize}
// (a nested class as "Outer.Inner"). Order here does not matter; the boot sorts by name.
#include "game/managers/game_managers.h"

#include "game/managers/ad_manager.h"
#include "game/managers/audio_manager.h"
#include "game/managers/cargo_manager.h"
#include "game/managers/chest_rewards_manager.h"
#include "game/managers/control_manager.h"
#include "game/managers/currency_manager.h"
#include "game/managers/data_manager.h"
#include "game/managers/effects_manager.h"
#include "game/managers/elements_manager.h"
#include "game/managers/factory_manager.h"
#include "game/managers/garage_manager.h"
#include "game/managers/generation_manager.h"
#include "game/managers/hold_boost_manager.h"
#include "game/managers/input_manager.h"
#include "game/managers/levels_manager.h"
#include "game/managers/lucky_box_manager.h"
#include "game/managers/models_renderer_manager.h"
#include "game/managers/music_manager.h"
#include "game/managers/pipelines_manager.h"
#include "game/managers/player_manager.h"
#include "game/managers/revive_manager.h"
#include "game/managers/scenarios_manager.h"
#include "game/managers/schemes_manager.h"
#include "game/managers/settings_manager.h"
#include "game/managers/skin_manager.h"
#include "game/managers/slowmotion_manager.h"
#include "game/managers/sound_manager.h"
#include "game/managers/states_manager.h"
#include "game/managers/tutorial_manager.h"
#include "game/managers/vibration_manager.h"

namespace Tolvar::Application::Managers {

// Hands the boot a read-only view of the start-up table. Taking the addresses runs nothing: each
// Initialize is called later by whoever walks the span. Since the boot sorts by name, the string
// is more than a label: changing it can move the manager within the sequence, and with it the
// moment its handlers are subscribed. ElementsManager and FactoryManager, for example, both
// subscribe to PreReset, and by name ElementsManager does so first.
std::span<const ManagerEntry> GameManagers() {
    // Must stay static: the returned span only points at these entries and owns nothing, so a
    // plain local array would be gone once the function returns. The array takes its size from the
    // list, so a new line needs no count changed. The name and the class are not tied together by
    // the compiler: TutorialManager is listed under its nested name,
    // LevelsManager.TutorialManager, while its pointer uses the plain class.
    static const ManagerEntry managers[] = {
        {"AdManager", &AdManager::Initialize},
        {"AudioManager", &AudioManager::Initialize},
        {"CargoManager", &CargoManager::Initialize},
        {"ChestRewardsManager", &ChestRewardsManager::Initialize},
        {"ControlManager", &ControlManager::Initialize},
        {"CurrencyManager", &CurrencyManager::Initialize},
        {"DataManager", &DataManager::Initialize},
        {"EffectsManager", &EffectsManager::Initialize},
        {"ElementsManager", &ElementsManager::Initialize},
        {"FactoryManager", &FactoryManager::Initialize},
        {"GarageManager", &GarageManager::Initialize},
        {"GenerationManager", &GenerationManager::Initialize},
        {"HoldBoostManager", &HoldBoostManager::Initialize},
        {"InputManager", &InputManager::Initialize},
        {"LevelsManager", &LevelsManager::Initialize},
        {"LuckyBoxManager", &LuckyBoxManager::Initialize},
        {"LevelsManager.TutorialManager", &TutorialManager::Initialize},
        {"ModelsRendererManager", &ModelsRendererManager::Initialize},
        {"MusicManager", &MusicManager::Initialize},
        {"PipelinesManager", &PipelinesManager::Initialize},
        {"PlayerManager", &PlayerManager::Initialize},
        {"ReviveManager", &ReviveManager::Initialize},
        {"ScenariosManager", &ScenariosManager::Initialize},
        {"SchemesManager", &SchemesManager::Initialize},
        {"SettingsManager", &SettingsManager::Initialize},
        {"SkinManager", &SkinManager::Initialize},
        {"SlowmotionManager", &SlowmotionManager::Initialize},
        {"SoundManager", &SoundManager::Initialize},
        {"StatesManager", &StatesManager::Initialize},
        {"VibrationManager", &VibrationManager::Initialize},
    };
    // The array converts to a span that carries its length, so callers need no end marker.
    return managers;
}

}  // namespace Tolvar::Application::Managers
