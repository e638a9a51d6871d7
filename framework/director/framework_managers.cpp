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
#include "framework/services/adverts/ad.h"
#include "framework/services/bridge/dependencies_manager.h"
#include "framework/services/bridge/native_messages.h"
#include "framework/services/desktop_bindings.h"
#include "framework/services/publisher/publisher.h"
#include "framework/tweens/tweens_manager.h"

namespace Tolvar {

std::span<const Initializer> FrameworkBindings() {
    // The platform's bindings of the device and publisher services (this build: the desktop's).
    static const Initializer bindings[] = {
        &NativeMessages::Initialize,
        &Desktop::BindVibration,
        &Desktop::BindAlert,
        &Desktop::BindInternal,
        &Desktop::BindMedia,
        &Desktop::BindNotifications,
        &Desktop::BindShare,
        &Desktop::BindAdverts,
        &Desktop::BindPrivacy,
        &Desktop::BindPublisher,
        &Desktop::BindRemoteParameters,
    };
    return bindings;
}

std::span<const ManagerEntry> FrameworkServices() {
    // Music, Analytics, Publisher, Build, Sound, in this order (analytics joins when it exists);
    // the advert switch after them.
    static const ManagerEntry services[] = {
        {"Music", &Music::Initialize},
        {"Publisher", &Publisher::Initialize},
        {"Build", &Build::Initialize},
        {"Sound", &Sound::Initialize},
        {"Ad", &Ad::Initialize},
    };
    return services;
}

std::span<const ManagerEntry> FrameworkManagers() {
    static const ManagerEntry managers[] = {
        {"AudioManager", &Managers::AudioManager::Initialize},
        {"CanvasManager", &Managers::CanvasManager::Initialize},
        {"DependenciesManager", &Managers::DependenciesManager::Initialize},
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
