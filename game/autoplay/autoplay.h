#pragma once
// A simulated player. It sees what a person sees — the menu waiting for a tap, the road ahead
// (the player line of the blocks laid in front of the car), the car's speed, the buttons of the
// screens after an attempt — and acts only through the pointer: a finger pressed on the screen
// and lifted, or a tap on a button once it has fully appeared. It never calls a manager. After an
// attempt it taps the finish screen's next button, the restart screen's button, and on the
// revive offer its refuse button (or, with acceptRevive, its accept button); in the reward rooms
// what autoplay_rooms.h says.
//
// The careful policy reads the bends ahead: from the road's curvature it knows the speed each
// point of the road can be taken at (sqrt(grip × radius)), and lifts the finger as soon as the
// car could no longer brake down to it in time; otherwise it holds. The careless policy never
// lifts. Each ended attempt becomes one JSON line of the report:
//   {"level": 3, "result": "won" | "failed", "seconds": 41.2, "coins": 12, "reason": "finish" | "crash: ...",
//    "stars": 2, "cargo": {"kept": 3, "total": 4}, "revive": "none" | "accepted" | "declined",
//    "revived": false}
// (coins: the coins it saw collected during the attempt; the stars the finish shows, 0 for a failed
// attempt; the load left in the car at the end; what it did with a revive offered after the
// failure, and whether the attempt itself was a revived one). Offered a revive, it takes the first
// revivesToTake of a run by the offer's button and declines the rest (and any it could not take,
// an advert not shown) by the other.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/core/vector.h"

namespace Engine {
class Scene;
}

namespace Tolvar::Entities {
class Button;
}

namespace Tolvar::Application::Generation {
class BlockInfo;
}

namespace Tolvar::Application::Autoplay {

enum class Policy { Careful, NeverLift };

struct Attempt {
    int level = 0;
    bool won = false;
    double seconds = 0;
    int coins = 0;
    std::string reason;
    int stars = 0;
    int cargoKept = 0;
    int cargoTotal = 0;
    std::string revive = "none";
    bool revived = false;
};

struct Tuning {
    float lateralGrip = 5.5f;          // m/s² the car holds in a bend
    float brakingDeceleration = 9.0f;  // m/s² while lifted
    float reactionSeconds = 0.2f;      // looked ahead at the current speed before braking counts
    float lookAhead = 90.0f;           // metres of road read ahead
    float minimumSpeed = 6.0f;         // never lifts below this
};

class Player {
public:
    explicit Player(Engine::Scene& scene, Policy policy = Policy::Careful, Tuning tuning = {});
    ~Player();
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    // Once per frame, before the frame runs: presses or lifts the simulated finger.
    void BeforeFrame(float deltaTime);

    const std::vector<Attempt>& Attempts() const { return attempts; }
    // Called with every ended attempt (after it is listed).
    std::function<void(const Attempt&)> onAttempt;
    int revivesToTake = 1;
    bool IsHolding() const { return holding; }
    // The speed the road ahead allows now, as the policy last read it (m/s).
    float AllowedSpeed() const { return allowedSpeed; }
    // Buttons tapped so far, by the name of their object ("next", "restart", ...).
    const std::vector<std::string>& Taps() const { return taps; }

    // One report line.
    static std::string ToJson(const Attempt& attempt);

    // Event handlers.
    void OnLevelStarted(int level);
    void OnLevelFailed(int level, int score);
    void OnLevelSucceed(int level, int stars);
    void OnCollisionWithGround() { crashReason = "crash: ground"; }
    void OnCollisionWithRoad() { crashReason = "crash: rolled over"; }
    void OnCollisionWithCar() { crashReason = "crash: car"; }
    void OnCoinCollected() { ++attemptCoins; }

private:
    void Press(bool down);
    // Taps the first of the buttons that is ready (fully shown and pressable); true when it did.
    bool TapReady(std::initializer_list<::Tolvar::Entities::Button*> buttons);
    void AnswerScreens();
    void AnswerRevive();
    void Tap(const ::Tolvar::Entities::Button& button);
    bool WantsThrottle();
    void ReadRoad();
    void End();

    Engine::Scene& scene;
    Policy policy;
    Tuning tuning;
    bool holding = false;
    bool attemptRunning = false;
    int attemptLevel = 0;
    double attemptSeconds = 0;
    int attemptCoins = 0;
    std::string crashReason;
    bool resultWon = false;
    int resultStars = 0;
    int resultCargoKept = 0;
    int resultCargoTotal = 0;
    std::string reviveAnswer = "none";
    bool attemptRevived = false;
    bool acceptTried = false;
    int revivesTaken = 0;
    int tapFrames = 0;  // the finger on a button: down, then up on the next frame
    Engine::Vector2 tapAt;
    void NoteCargo();
    std::vector<Attempt> attempts;
    // The road read ahead: the player line in driving order, and the blocks it came from.
    std::vector<Generation::BlockInfo*> blocks;
    std::vector<Engine::Vector3> road;
    int readFrames = 0;
    int menuFrames = 0;
    int readBlock = -2;
    float allowedSpeed = 0;
    std::vector<std::string> taps;
};

}  // namespace Tolvar::Application::Autoplay
