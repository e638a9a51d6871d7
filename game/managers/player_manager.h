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

namespace Tolvar::Application::Generation {
class BlockInfo;
}

namespace Tolvar::Application::Managers {

// What the track follows: where the driver and its car are and which track blocks the car stands
// on and stood on before. The player's car answers it; a tool or a test may set a rider of its own
// (the level map lays a whole level for a rider standing at the start).
class TrackRider {
public:
    virtual ~TrackRider() = default;
    virtual Engine::Vector3 GetPosition() const = 0;
    virtual Engine::Vector3 GetCarPosition() const = 0;
    virtual Generation::BlockInfo* GetCurrentGroundElement() const = 0;
    virtual Generation::BlockInfo* GetPreviousGroundElement() const = 0;
};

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
    // The rider the generator and the level progress follow: `trackRider` when set, else the
    // player's car; nullptr when there is neither.
    static inline TrackRider* trackRider = nullptr;
    static const TrackRider* GetTrackRider();
    static void UnlinkPlayer() { player = nullptr; }

    static void OnPreReset();
    static void OnControlEnabled(bool restore);

private:
    static inline InitOnce once;
};

}  // namespace Tolvar::Application::Managers
