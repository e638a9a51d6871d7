#pragma once
// A simulated player. It sees what a person sees — the menu waiting for a tap, the road ahead
// (the player line of the blocks laid in front of the car), the car's speed, the buttons of the
// screens after an attempt — and acts only through the pointer: a finger pressed on the screen
// and lifted, or a tap on a button once it has fully appeared. It never calls a manager. After an
// attempt it taps the finish screen's next button, the restart screen's button, the rating
// popup's close button, and the revive screen's buttons as below.
//
// The careful policy reads the road ahead: the bends (the speed each point can be taken at,
// sqrt(grip × radius)) and the surface under the line (crests and kickers the car would take off
// from, the gaps it would fly over, where it can neither brake nor turn). It lifts the finger as
// soon as the car could no longer brake down to what lies ahead in time; otherwise it holds. The
// careless policy never lifts. Each ended attempt becomes one JSON line of the report:
//   {"level": 3, "result": "won" | "failed", "seconds": 41.2, "coins": 12, "boosts": 2,
//    "reason": "finish" | "crash: ...",
//    "stars": 2, "cargo": {"kept": 3, "total": 4}, "revive": "none" | "accepted" | "declined",
//    "revived": false}
// (coins: the coins it saw collected during the attempt; boosts: the hold boosts it drove; the
// stars the finish shows, 0 for a failed attempt; the load left in the car at the end; what it did with a
// revive offered after the failure, and whether the attempt itself was a revived one), and on the tutorial
// level "tutorial": "completed" | "failed" for its stop zone. Offered a revive, it takes the first
// revivesToTake of a run by the revive screen's button and declines the rest (and any it could
// not take, an advert not shown) by the other. A dialog (the rate prompt) it refuses. When the
// tutorial's instruction shows, it lifts the finger and waits for the car to come to rest before
// reading the road again. At a raft crossing it waits for the raft (autoplay_rafts.h).
// The careful one also watches the hold-boost gauge: once full, the car runs boosted for a while
// out of the finger's reach, so near full it holds on only where the road ahead can take that run
// (the boosted speeds within the bends' and crests' limits until a second after it ends), and
// otherwise lifts until the gauge has dropped back a little, except on the run-up to a jump,
// where a lift would leave the car short of the landing.
// The careful one also keeps its distance from a car driving ahead in its way: closing in on it,
// closer than a second at the current speed, the finger lifts. With "scenario": "Bank" | "Monster"
// in the report line when it took a special scenario's offer in the attempt. It presses a house
// advert's close button once the advert has run and, when it plays scenarios (`acceptScenarios`),
// an offer's accept button and the result's.
// In the menu (autoplay_menu.cpp) it opens the store every `storeEvery` attempts and buys the
// upgrade offered when it can pay, and launches with the crazy boost every `crazyBoostEvery`.
// The line of the attempt that follows says so: "upgrades" bought and coins "spent" in the
// store, "crazyBoost": true; every line has the "balance" when the attempt ended (before the
// finish pays out) and the "rewards" received since the previous attempt ended (the finish's
// payout, chests, the lucky box, a scenario's reward), and the "cars" owned when it ended.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/core/vector.h"
#include "game/autoplay/autoplay_rafts.h"

namespace Engine {
class Scene;
}

namespace Tolvar::Entities {
class Button;
class Node;
}  // namespace Tolvar::Entities

namespace Tolvar::Application::Generation {
class BlockInfo;
}

namespace Tolvar::Application::Entities {
class Car;
}

namespace Tolvar::Application::Screens {
class HoldBoost;
class ScenarioFinish;
class ScenarioMenu;
class Tutorial;
}  // namespace Tolvar::Application::Screens

namespace Tolvar::Application::Autoplay {

enum class Policy { Careful, NeverLift };

struct Attempt {
    int level = 0;
    bool won = false;
    double seconds = 0;
    int coins = 0;
    int boosts = 0;  // hold boosts that started during the attempt
    std::string reason;
    int stars = 0;
    int cargoKept = 0;
    int cargoTotal = 0;
    std::string revive = "none";
    bool revived = false;
    std::string tutorial;  // the tutorial's stop zone: "completed", "failed", or empty (none met)
    std::string scenario;
    int bagsKept = 0;  // the getaway car's money bags at the end of a bank robbery
    int bagsTotal = 0;
    int balance = 0;
    int rewards = 0;
    int upgrades = 0;
    int spent = 0;
    bool crazyBoost = false;
    int cars = 0;  // cars owned (the store's tiles) when the attempt ended
};

struct Tuning {
    float lateralGrip = 5.5f;          // m/s² the car holds in a bend
    float brakingDeceleration = 9.0f;  // m/s² while lifted
    float reactionSeconds = 0.2f;      // looked ahead at the current speed before braking counts
    float lookAhead = 90.0f;           // metres of road read ahead
    float minimumSpeed = 6.0f;         // never lifts below this
    float movingRoadSpeed = 8.0f;      // m/s over road parts that move (plates, lifts, bridges)
    float followSeconds = 1.0f;        // the gap kept to a slower car ahead, in seconds at the current speed
    float followMinimum = 8.0f;        // and never less than this many metres
    float laneHalfWidth = 1.9f;        // a car this close to the car's line (either side) is in the way
    bool acceptScenarios = false;      // takes the special scenarios' offers
    float boostSeconds = 2.0f;         // how long a hold boost runs, as a player learns it
    float boostGaugeFull = 0.9f;       // the gauge this full, the boost is about to start
    float boostGaugeResume = 0.75f;    // lifted for the road, it holds again once back down to this
    float boostKeepSpeedDistance = 25.0f;  // no lifting for the gauge this close before a take-off
    int storeEvery = 0;                    // opens the store before every n-th attempt (0: never)
    int crazyBoostEvery = 0;               // launches with the crazy boost before every n-th (0: never)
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

    // True once for the frame in which the running attempt went wrong (the crash, or the
    // failure of a car wedged or lost): the moment worth a picture.
    bool TakeFailure();

    // One report line.
    static std::string ToJson(const Attempt& attempt);

    // Event handlers.
    void OnLevelStarted(int level);
    void OnLevelFailed(int level, int score);
    void OnLevelSucceed(int level, int stars);
    void OnCollisionWithGround() { OnCrash("crash: ground"); }
    void OnCollisionWithRoad() { OnCrash("crash: rolled over"); }
    void OnCollisionWithCar() { OnCrash("crash: car"); }
    void OnCoinCollected() { ++attemptCoins; }
    void OnHoldBoostStarted() { ++attemptBoosts; }
    void OnTutorialStepSucceed(::Tolvar::Entities::Node*) { tutorialResult = "completed"; }
    void OnTutorialStepFailed() { tutorialResult = "failed"; }

private:
    void OnCrash(const char* reason);
    bool TutorialPause();
    void Press(bool down);
    // Taps the first of the buttons that is ready (fully shown and pressable); true when it did.
    bool TapReady(std::initializer_list<::Tolvar::Entities::Button*> buttons);
    void AnswerScreens();
    void AnswerRevive();
    bool AnswerDialog();
    void Tap(const ::Tolvar::Entities::Button& button);
    bool WantsThrottle();
    // The hold-boost gauge as its screen shows it, 0 to 1 (0 while the screen is away).
    float BoostGauge();
    // Whether a boost starting now at speed v would stay within the road's limits.
    bool CanTakeBoost(const Entities::Car& car, size_t ahead, float v);
    // Whether the last plan takes off (a crest, a kicker's lip) within `range` metres from `from`.
    bool TakeOffWithin(size_t ahead, Engine::Vector3 from, float range) const;
    // Another car ahead within the gap kept, in the car's way.
    bool IsCarAhead();
    // The buttons a person presses on the screens now showing.
    bool PressButtons();
    // The menu's store visit and crazy boost; true while it is busy with them.
    bool ShopInMenu();
    void ReadRoad();
    void Plan(size_t start, float speed, float cap, float gain);
    void End();

    Engine::Scene& scene;
    Policy policy;
    Tuning tuning;
    bool holding = false;
    bool attemptRunning = false;
    int attemptLevel = 0;
    double attemptSeconds = 0;
    int attemptCoins = 0;
    int attemptBoosts = 0;
    std::string crashReason;
    std::string attemptScenario;
    bool resultWon = false;
    int resultStars = 0;
    int resultCargoKept = 0;
    int resultBagsKept = 0;
    int resultBagsTotal = 0;
    int resultCargoTotal = 0;
    std::string reviveAnswer = "none";
    bool attemptRevived = false;
    bool acceptTried = false;
    int revivesTaken = 0;
    int tapFrames = 0;  // the finger on a button: down, then up on the next frame
    Engine::Vector2 tapAt;
    void NoteCargo();
    bool failureSeen = false;
    bool tutorialStopping = false;
    std::string tutorialResult;
    std::vector<Screens::Tutorial*> tutorialScreens;
    std::vector<Attempt> attempts;
    // The road read ahead: the player line in driving order, and the blocks it came from.
    std::vector<Generation::BlockInfo*> blocks;
    std::vector<Engine::Vector3> road;
    std::vector<Entities::Car*> cars;
    std::vector<Screens::ScenarioMenu*> menus;
    std::vector<Screens::HoldBoost*> gauges;
    bool boostHeldBack = false;
    std::vector<Screens::ScenarioFinish*> finishes;
    int readFrames = 0;
    int menuFrames = 0;
    int readBlock = -2;
    float allowedSpeed = 0;
    std::vector<std::string> taps;
    // The menu's errands: which attempt count they were last done at, what they left for the
    // next attempt's line, and the balance as the last attempt ended.
    size_t storeVisitedAt = 0;
    size_t crazyBoostTriedAt = 0;
    bool upgradeTried = false;
    int storeFrames = 0;
    static constexpr int storeSettleFrames = 60;
    int menuWaitFrames = 0;
    static constexpr int menuLookFrames = 120;
    int balanceBeforeUpgrade = 0;
    int pendingUpgrades = 0;
    int pendingSpent = 0;
    bool pendingCrazyBoost = false;
    int balanceAtEnd = -1;
    int attemptRewards = 0;
    int attemptUpgrades = 0;
    int attemptSpent = 0;
    bool attemptCrazyBoost = false;
    // The plan's scratch: the road in sight (the car first), speeds per point.
    // The surface under the line, sampled about every `surfaceStep` metres (none over a gap),
    // with the speed each bend allows at its point; the part in sight; speeds per sample.
    static constexpr float surfaceStep = 1.0f;
    std::vector<Engine::Vector3> surface, sight;
    std::vector<float> surfaceBend, sightBend, plan, expected;
    std::vector<char> surfaceLoop, sightLoop;  // the sample lies in a loop's block
    size_t firstTakeOff = 0;                   // the last plan's first sample the car would take off from
    RaftCrossing rafts;
    float frameSeconds = 0;
};

}  // namespace Tolvar::Application::Autoplay
