#pragma once
// The user's driver, as far as the track needs it. Until the player character and its car
// exist, the driver is anything that answers TrackRider: where the character and its car are
// and which track blocks the car stands on and stood on before. The executable's temporary
// runner (game/entities/track_runner.h) is one; the player and car entities take its place.
#include "engine/core/vector.h"
#include "framework/director/init_once.h"

namespace Tolvar::Application::Generation {
class BlockInfo;
}

namespace Tolvar::Application::Managers {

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
    // The user's character (nullptr when there is none) and its car: one rider for now.
    static inline TrackRider* player = nullptr;
    static TrackRider* GetPlayer() { return player; }
    static TrackRider* GetPlayerCar() { return player; }

    // Makes (or puts back at the start) the driver of the next attempt.
    using CreatePlayer = TrackRider* (*)();
    static inline CreatePlayer createPlayer = nullptr;

    static void Initialize();
    // A new attempt: the driver stands at the start again, then PlayerCreated.
    static void OnPreReset();

private:
    static inline InitOnce once;
};

}  // namespace Tolvar::Application::Managers
