#pragma once
// The user's driver: a new Player (and with it its car) stands at the start at every pre-reset.
// A control given back with `restore` replays the finger's state to the player at once: held
// opens the throttle, lifted brakes.
#include "engine/core/vector.h"
#include "framework/director/init_once.h"
#include "framework/managers/pools_manager.h"

namespace Tolvar::Application::Entities {
class Car;
class Player;
}  // namespace Tolvar::Application::Entities

namespace Tolvar::Application::Managers {

class PlayerManager {
public:
    static constexpr Engine::Vector3 startPosition{0, 1.1f, 0};

    // The user's character (nullptr when there is none).
    static inline Entities::Player* player = nullptr;

    static void Initialize();

    // Takes a T (Player or a subclass) from its pool and makes it the player.
    template <class T>
    static T* CreatePlayer() {
        T* created = ::Tolvar::Managers::PoolsManager::CreateElement<T>();
        player = created;
        return created;
    }
    static Entities::Player* GetPlayer() { return player; }
    // The player's car; nullptr without a player or once the player is gone.
    static Entities::Car* GetPlayerCar();
    static void DestroyPlayer();
    static void UnlinkPlayer() { player = nullptr; }

    static void OnPreReset();
    static void OnControlEnabled(bool restore);

private:
    static inline InitOnce once;
};

}  // namespace Tolvar::Application::Managers
