// The framework's start-up lists. A new framework service or manager joins the start-up
// sequence by one line here: {"ClassName", &Class::Initialize}.
#include "framework/audio/music.h"
#include "framework/audio/sound.h"
#include "framework/director/startup.h"
#include "framework/helpers/build.h"
#include "framework/managers/audio_manager.h"
#include "framework/managers/performance_manager.h"
#include "framework/managers/pools_manager.h"
#include "framework/managers/present_manager.h"
#include "framework/managers/rewards_manager.h"
#include "framework/managers/scenes_manager.h"
#include "framework/managers/settings_manager.h"
#include "framework/managers/sprites_manager.h"
#include "framework/serialization/masked_pool.h"
#include "framework/services/analytics/analytics.h"
#include "framework/services/analytics/desktop_analytics.h"
#include "framework/services/adverts/ad.h"
#include "framework/services/backend/api.h"
#include "framework/services/bridge/dependencies_manager.h"
#include "framework/services/bridge/native_messages.h"
#include "framework/services/desktop_bindings.h"
#include "framework/services/publisher/publisher.h"
#include "framework/services/purchases/desktop_game_services.h"
#include "framework/services/purchases/desktop_store.h"
#include "framework/services/purchases/game_services.h"
#include "framework/services/purchases/purchases.h"
#include "framework/tweens/tweens_manager.h"

namespace Tolvar {

// The array is static so that the returned span stays valid after the call; a plain local array
// would leave it dangling. Boot runs the entries from top to bottom, before the config's own
// bindings and before any service or manager.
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
        &Desktop::BindAnalytics,
        &Desktop::BindPurchases,
        &Desktop::BindGameServices,
    };
    return bindings;
}

// Runs exactly as listed, so moving a line changes the start order; the names play no part in it,
// and Music precedes Analytics. An entry can still start ahead of its turn when an earlier one
// uses it: Sound's InitOnce then makes the later call do nothing.
std::span<const ManagerEntry> FrameworkServices() {
    // Music, Analytics, Publisher, Build, Sound, in this order; then the advert switch,
    // purchases, game services and the backend client.
    static const ManagerEntry services[] = {
        {"Music", &Music::Initialize},
        {"Analytics", &Analytics::Initialize},
        {"Publisher", &Publisher::Initialize},
        {"Build", &Build::Initialize},
        {"Sound", &Sound::Initialize},
        {"Ad", &Ad::Initialize},
        {"Purchases", &Purchases::Initialize},
        {"Services", &Services::Initialize},
        {"Api", &Api::Api::Initialize},
    };
    return services;
}

// Position in this list does not decide the order, because RunSorted sorts by the name string.
// Nothing ties that string to the class, so changing it moves the manager: "PoolsManager" renamed
// to "ZonesManager" would start after "TweensManager".
std::span<const ManagerEntry> FrameworkManagers() {
    // The names are views of string literals, which live as long as the program, so the copies
    // made for sorting remain valid.
    static const ManagerEntry managers[] = {
        {"AudioManager", &Managers::AudioManager::Initialize},
        {"CanvasManager", &Managers::CanvasManager::Initialize},
        {"DependenciesManager", &Managers::DependenciesManager::Initialize},
        {"MaskedPoolsManager", &MaskedPoolsManager::Initialize},
        {"PerformanceManager", &Managers::PerformanceManager::Initialize},
        {"PoolsManager", &Managers::PoolsManager::Initialize},
        {"PresentManager", &Managers::PresentManager::Initialize},
        {"RewardsManager", &Managers::RewardsManager::Initialize},
        {"ScenesManager", &Managers::ScenesManager::Initialize},
        {"SettingsManager", &Managers::SettingsManager::Initialize},
        {"SpritesManager", &Managers::SpritesManager::Initialize},
        {"TweensManager", &Managers::TweensManager::Initialize},
    };
    return managers;
}

// These run after the director's creation has raised ApplicationLoaded and ApplicationStarted, so
// a handler first subscribed here misses both. Code that needs those events belongs in one of the
// earlier lists. Boot skips this list when useFrameworkLists is false.
std::span<const Initializer> FrameworkAfterDirector() {
    static const Initializer after[] = {&ComponentControllersManager::Initialize};
    return after;
}

}  // namespace Tolvar
