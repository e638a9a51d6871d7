#pragma once
// A simulated player. It sees what a person sees — the menu waiting for a tap, the road ahead
// (the player line of the blocks laid in front of the car), the car's speed — and acts only
// through the pointer: a finger pressed on the screen and lifted. It never calls a manager.
//
// The careful policy reads the bends ahead: from the road's curvature it knows the speed each
// point of the road can be taken at (sqrt(grip × radius)), and lifts the finger as soon as the
// car could no longer brake down to it in time; otherwise it holds. The careless policy never
// lifts. The careful one also keeps its distance from a car driving ahead in its way:
// closing in on it, closer than a second at the current speed, the finger lifts. Each ended attempt becomes
// one JSON line of the report:
//   {"level": 3, "result": "won" | "failed", "seconds": 41.2, "coins": 12, "reason": "finish" | "crash: ..."}
// (coins: the coins it saw collected during the attempt), with "scenario": "Bank" | "Monster" when
// it took a special scenario's offer in the attempt.
//
// Buttons it presses as a person would: a house advert's close button once the advert has run,
// and, when it plays scenarios (`acceptScenarios`), an offer's accept button and the result's.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/vector.h"

namespace Engine {
class Scene;
}

namespace Tolvar::Application::Generation {
class BlockInfo;
}

namespace Tolvar::Application::Entities {
class Car;
}

namespace Tolvar::Application::Screens {
class ScenarioFinish;
class ScenarioMenu;
}  // namespace Tolvar::Application::Screens

namespace Tolvar::Application::Autoplay {

enum class Policy { Careful, NeverLift };

struct Attempt {
    int level = 0;
    bool won = false;
    double seconds = 0;
    int coins = 0;
    std::string reason;
    std::string scenario;
};

struct Tuning {
    float lateralGrip = 5.5f;          // m/s² the car holds in a bend
    float brakingDeceleration = 9.0f;  // m/s² while lifted
    float reactionSeconds = 0.2f;      // looked ahead at the current speed before braking counts
    float lookAhead = 90.0f;           // metres of road read ahead
    float minimumSpeed = 6.0f;         // never lifts below this
    float followSeconds = 1.0f;        // the gap kept to a slower car ahead, in seconds at the current speed
    float followMinimum = 8.0f;        // and never less than this many metres
    float laneHalfWidth = 1.9f;        // a car this close to the car's line (either side) is in the way
    bool acceptScenarios = false;      // takes the special scenarios' offers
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
    bool IsHolding() const { return holding; }
    // The speed the road ahead allows now, as the policy last read it (m/s).
    float AllowedSpeed() const { return allowedSpeed; }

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
    bool WantsThrottle();
    // Another car ahead within the gap kept, in the car's way.
    bool IsCarAhead();
    // The buttons a person presses on the screens now showing.
    void PressButtons();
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
    std::string attemptScenario;
    bool resultWon = false;
    std::vector<Attempt> attempts;
    // The road read ahead: the player line in driving order, and the blocks it came from.
    std::vector<Generation::BlockInfo*> blocks;
    std::vector<Engine::Vector3> road;
    std::vector<Entities::Car*> cars;
    std::vector<Screens::ScenarioMenu*> menus;
    std::vector<Screens::ScenarioFinish*> finishes;
    int readFrames = 0;
    int menuFrames = 0;
    int readBlock = -2;
    float allowedSpeed = 0;
};

}  // namespace Tolvar::Application::Autoplay
