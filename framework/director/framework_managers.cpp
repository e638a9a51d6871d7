// The framework's start-up lists. A new framework service or manager joins the start-up
// sequence by one line here: {"ClassName", &Class::Initialize}.
#include "framework/audio/music.h"
#include "framework/audio/sound.h"
#include "framework/director/startup.h"
#include "framework/helpers/build.h"
#include "framework/managers/audio_manager.h"
#include "framework/managers/pools_manager.h"
#include "framework/managers/scenes_manager.h"
#include "framework/managers/settings_manager.h"
#include "framework/serialization/masked_pool.h"
#include "framework/tweens/tweens_manager.h"

namespace Tolvar {

std::span<const ManagerEntry> FrameworkServices() {
    // Music, Analytics, Publisher, Build, Sound, in this order (the advertising and analytics
    // services join when they exist).
    static const ManagerEntry services[] = {
        {"Music", &Music::Initialize},
        {"Build", &Build::Initialize},
        {"Sound", &Sound::Initialize},
    };
    return services;
}

std::span<const ManagerEntry> FrameworkManagers() {
    static const ManagerEntry managers[] = {
        {"AudioManager", &Managers::AudioManager::Initialize},
        {"CanvasManager", &Managers::CanvasManager::Initialize},
        {"MaskedPoolsManager", &MaskedPoolsManager::Initialize},
        {"PoolsManager", &Managers::PoolsManager::Initialize},
        {"ScenesManager", &Managers::ScenesManager::Initialize},
        {"SettingsManager", &Managers::SettingsManager::Initialize},
        {"TweensManager", &Managers::TweensManager::Initialize},
    };
    return managers;
}

std::span<const Initializer> FrameworkAfterDirector() {
    static const Initializer after[] = {&ComponentControllersManager::Initialize};
    return after;
}

}  // namespace Tolvar
