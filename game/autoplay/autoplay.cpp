#include "game/autoplay/autoplay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/input.h"
#include "engine/core/layers.h"
#include "engine/core/mathf.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/physics/physics.h"
#include "engine/ui/event_handlers.h"
#include "framework/entities/button.h"
#include "framework/services/adverts/house_advert_card.h"
#include "game/autoplay/autoplay_rooms.h"
#include "game/entities/car/car.h"
#include "game/entities/car/car_cabriolet.h"
#include "game/entities/characters/character.h"
#include "game/entities/control/tutorial_screen.h"
#include "game/entities/mechanisms/loop.h"
#include "game/entities/ui/extended_button.h"
#include "game/events/events.h"
#include "game/generation/block_info.h"
#include "game/managers/cargo_manager.h"
#include "game/managers/currency_manager.h"
#include "game/managers/player_manager.h"
#include "game/managers/skin_manager.h"
#include "game/managers/states_manager.h"
#include "game/screens/hold_boost.h"
#include "game/screens/scenario_finish.h"
#include "game/screens/scenario_menu.h"
#include "game/screens/screen_finder.h"
#include "game/settings/car_settings.h"

namespace Tolvar::Application::Autoplay {

using Engine::Vector3;
using Managers::StatesManager;
using State = StatesManager::State;

Player::Player(Engine::Scene& scene, Policy policy, Tuning tuning)
    : scene(scene), policy(policy), tuning(tuning) {
    blocks.reserve(256);
    road.reserve(512);
    cars.reserve(32);
    menus.reserve(4);
    gauges.reserve(2);
    finishes.reserve(4);
    attempts.reserve(64);
    ::Tolvar::Events::LevelStarted += {this, &Player::OnLevelStarted};
    ::Tolvar::Events::LevelFailed += {this, &Player::OnLevelFailed};
    ::Tolvar::Events::LevelSucceed += {this, &Player::OnLevelSucceed};
    Events::PlayerCollisionWithGround += {this, &Player::OnCollisionWithGround};
    Events::PlayerCollisionWithRoad += {this, &Player::OnCollisionWithRoad};
    Events::PlayerCollisionWithCar += {this, &Player::OnCollisionWithCar};
    Events::CoinCollected += {this, &Player::OnCoinCollected};
    Events::HoldBoostStarted += {this, &Player::OnHoldBoostStarted};
    Events::TutorialStepSucceed += {this, &Player::OnTutorialStepSucceed};
    Events::TutorialStepFailed += {this, &Player::OnTutorialStepFailed};
}

Player::~Player() {
    ::Tolvar::Events::LevelStarted -= {this, &Player::OnLevelStarted};
    ::Tolvar::Events::LevelFailed -= {this, &Player::OnLevelFailed};
    ::Tolvar::Events::LevelSucceed -= {this, &Player::OnLevelSucceed};
    Events::PlayerCollisionWithGround -= {this, &Player::OnCollisionWithGround};
    Events::PlayerCollisionWithRoad -= {this, &Player::OnCollisionWithRoad};
    Events::PlayerCollisionWithCar -= {this, &Player::OnCollisionWithCar};
    Events::CoinCollected -= {this, &Player::OnCoinCollected};
    Events::HoldBoostStarted -= {this, &Player::OnHoldBoostStarted};
    Events::TutorialStepSucceed -= {this, &Player::OnTutorialStepSucceed};
    Events::TutorialStepFailed -= {this, &Player::OnTutorialStepFailed};
}

// What the player sees end an attempt ------------------------------------------------------------

void Player::OnLevelStarted(int level) {
    // A revive returns straight to the drive: the failed attempt ends here.
    const bool revived = attemptRunning && reviveAnswer == "accepted";
    if (attemptRunning)
        End();
    attemptRevived = revived;
    reviveAnswer = "none";
    acceptTried = false;
    attemptRunning = true;
    attemptLevel = level;
    attemptSeconds = 0;
    attemptCoins = 0;
    attemptBoosts = 0;
    crashReason.clear();
    failureSeen = false;
    tutorialResult.clear();
    attemptScenario.clear();
    resultBagsKept = resultBagsTotal = 0;
    // What happened since the last attempt ended: the payout and rewards, the store, the boost.
    const int balance = Managers::CurrencyManager::Get();
    attemptRewards = balanceAtEnd < 0 || revived ? 0 : balance - balanceAtEnd + pendingSpent;
    attemptUpgrades = pendingUpgrades;
    attemptSpent = pendingSpent;
    attemptCrazyBoost = pendingCrazyBoost;
    pendingUpgrades = pendingSpent = 0;
    pendingCrazyBoost = false;
    resultWon = false;
    resultStars = 0;
    NoteCargo();
}

// The load as the player sees it in the bed when the attempt ends.
void Player::NoteCargo() {
    resultCargoKept = Managers::CargoManager::playerCargoCurrentCount;
    resultCargoTotal = Managers::CargoManager::playerCargoStartCount;
    // The getaway car's money bags, as they ride on its back seat.
    if (auto* getaway = dynamic_cast<Entities::CarCabriolet*>(Managers::PlayerManager::GetPlayerCar())) {
        resultBagsKept = getaway->GetMoneyBagsCount();
        resultBagsTotal = getaway->GetMoneyBagsTotal();
    }
}

void Player::OnLevelFailed(int, int) {
    resultWon = false;
    resultStars = 0;
    NoteCargo();
    if (attemptRunning && crashReason.empty())
        failureSeen = true;
    // No crash and the car still there: its load was lost, or it was wedged.
    if (crashReason.empty() && Managers::PlayerManager::GetPlayerCar())
        crashReason = resultCargoTotal > 0 && resultCargoKept == 0 ? "cargo lost" : "stuck";
}

void Player::OnLevelSucceed(int, int stars) {
    resultWon = true;
    resultStars = stars;
    NoteCargo();
}

void Player::End() {
    attemptRunning = false;
    Attempt a;
    a.level = attemptLevel;
    a.won = resultWon;
    a.seconds = attemptSeconds;
    a.coins = attemptCoins;
    a.boosts = attemptBoosts;
    a.tutorial = tutorialResult;
    a.reason = resultWon ? "finish" : (crashReason.empty() ? "fell off the track" : crashReason);
    if (!resultWon && crashReason.empty() && resultCargoTotal > 0 && resultCargoKept == 0)
        a.reason = "cargo lost";
    a.stars = resultStars;
    a.cargoKept = resultCargoKept;
    a.cargoTotal = resultCargoTotal;
    a.revive = reviveAnswer;
    a.revived = attemptRevived;
    a.scenario = attemptScenario;
    a.bagsKept = resultBagsKept;
    a.bagsTotal = resultBagsTotal;
    a.balance = balanceAtEnd = Managers::CurrencyManager::Get();
    a.rewards = attemptRewards;
    a.upgrades = attemptUpgrades;
    a.spent = attemptSpent;
    a.crazyBoost = attemptCrazyBoost;
    a.cars = static_cast<int>(Managers::SkinManager::GetUnlockedCarIndexes().size());
    attempts.push_back(a);
    if (onAttempt)
        onAttempt(attempts.back());
}

void Player::OnCrash(const char* reason) {
    if (crashReason.empty())
        failureSeen = true;
    crashReason = reason;
}

bool Player::TakeFailure() {
    const bool seen = failureSeen;
    failureSeen = false;
    return seen;
}

std::string Player::ToJson(const Attempt& a) {
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.2f", a.seconds);
    std::string reason;
    for (char c : a.reason) {
        if (c == '"' || c == '\\')
            reason += '\\';
        reason += c;
    }
    return "{\"level\": " + std::to_string(a.level) + ", \"result\": \"" + (a.won ? "won" : "failed") +
           "\", \"seconds\": " + seconds + ", \"coins\": " + std::to_string(a.coins) +
           ", \"boosts\": " + std::to_string(a.boosts) + ", \"reason\": \"" + reason +
           "\", \"stars\": " + std::to_string(a.stars) +
           ", \"cargo\": {\"kept\": " + std::to_string(a.cargoKept) +
           ", \"total\": " + std::to_string(a.cargoTotal) + "}, \"revive\": \"" + a.revive +
           "\", \"revived\": " + (a.revived ? "true" : "false") +
           (a.tutorial.empty() ? std::string() : ", \"tutorial\": \"" + a.tutorial + "\"") +
           (a.scenario.empty() ? std::string() : ", \"scenario\": \"" + a.scenario + "\"") +
           (a.bagsTotal > 0 ? ", \"bags\": {\"kept\": " + std::to_string(a.bagsKept) +
                                  ", \"total\": " + std::to_string(a.bagsTotal) + "}"
                            : std::string()) +
           ", \"balance\": " + std::to_string(a.balance) + ", \"rewards\": " + std::to_string(a.rewards) +
           (a.upgrades > 0
                ? ", \"upgrades\": " + std::to_string(a.upgrades) + ", \"spent\": " + std::to_string(a.spent)
                : std::string()) +
           (a.crazyBoost ? std::string(", \"crazyBoost\": true") : std::string()) +
           ", \"cars\": " + std::to_string(a.cars) + "}";
}

// The finger -------------------------------------------------------------------------------------

void Player::Press(bool down) {
    if (down == holding)
        return;
    holding = down;
    // The middle of the screen: the touch surface covers all of it.
    const Engine::Vector2 at(Engine::Screen::Width() * 0.5f, Engine::Screen::Height() * 0.5f);
    if (down)
        Engine::Input::FeedPointerDown(at);
    else
        Engine::Input::FeedPointerUp(at);
}

bool Player::TapReady(std::initializer_list<::Tolvar::Entities::Button*> buttons) {
    for (::Tolvar::Entities::Button* button : buttons) {
        if (!Screens::IsReadyToTap(button))
            continue;
        Tap(*button);
        return true;
    }
    return false;
}

// The buttons a person presses after an attempt, once they have appeared.
void Player::AnswerScreens() {
    const Screens::Found& found = Screens::Find(scene);
    switch (StatesManager::currentState) {
        case State::Finish:
            // A new car offered for an advert: it says no, thanks, and goes on.
            TapReady({found.finishNext, found.restart, found.finishCancel});
            break;
        case State::Rate:
            TapReady({found.rateClose});
            break;
        case State::ChestRoom:
            TapReady({Rooms::ChestRoomTap(scene)});
            break;
        case State::LuckyBox:
            TapReady({Rooms::LuckyBoxTap(scene)});
            break;
        default:
            break;
    }
}

// The buttons a person presses whatever the state: a house advert's close button once the advert
// has run and, playing scenarios, an offer's accept button and the result's. The driving finger
// lifts first (one finger on the screen); true while it is busy so.
bool Player::PressButtons() {
    ::Tolvar::Entities::Button* target = nullptr;
    using Card = ::Tolvar::Desktop::HouseAdvertCard;
    if (Card* card = Card::Showing()) {
        if (card->CloseVisible() && card->Watched() && Screens::IsReadyToTap(card->CloseButton()))
            target = card->CloseButton();
    } else if (tuning.acceptScenarios) {
        menus.clear();
        scene.FindComponents(menus);
        for (Screens::ScenarioMenu* menu : menus)
            if (!target && menu->isCreated && Screens::IsReadyToTap(menu->acceptButton)) {
                target = menu->acceptButton;
                attemptScenario = menu->scenarioType == ScenarioType::Bank ? "Bank" : "Monster";
            }
        finishes.clear();
        scene.FindComponents(finishes);
        for (Screens::ScenarioFinish* finish : finishes)
            if (!target && finish->isCreated && Screens::IsReadyToTap(finish->acceptButton))
                target = finish->acceptButton;
    }
    if (!target)
        return false;
    if (holding)
        Press(false);
    else
        Tap(*target);
    return true;
}

void Player::BeforeFrame(float deltaTime) {
    frameSeconds = deltaTime;
    if (attemptRunning) {
        if (StatesManager::currentState == State::Game) {
            attemptSeconds += deltaTime;
        } else if (StatesManager::currentState != State::Revive) {
            End();
        }
    }
    if (tapFrames > 0) {
        // The finger on a button goes up on the frame after it went down.
        Engine::Input::FeedPointerUp(tapAt);
        tapFrames = 0;
        return;
    }
    if (PressButtons() || AnswerDialog() || ShopInMenu())
        return;
    switch (StatesManager::currentState) {
        case State::Menu:
            // The tap that starts the level, held on as the throttle; tapped again when the menu
            // stays (a person taps once more when nothing happened).
            menuFrames = holding ? menuFrames + 1 : 0;
            Press(!(holding && menuFrames > 30));
            break;
        case State::Game:
            // Read the road every frame; the tutorial's instruction overrides what it says.
            Press(WantsThrottle() & !TutorialPause());
            break;
        case State::Revive:
            if (holding)
                Press(false);
            else
                AnswerRevive();
            break;
        default:
            if (holding)
                Press(false);
            else
                AnswerScreens();
            break;
    }
}

// The tutorial's pause: while its instruction shows, the finger lifts, and it stays off until
// the car has come to rest (a person does what the hint says, then waits to see the zone).
bool Player::TutorialPause() {
    tutorialScreens.clear();
    scene.FindComponents(tutorialScreens);
    const bool showing = std::any_of(tutorialScreens.begin(), tutorialScreens.end(),
                                     [](const Screens::Tutorial* t) { return t->isCreated; });
    if (showing) {
        tutorialStopping = true;
        return true;
    }
    if (tutorialStopping) {
        const Entities::Car* car = Managers::PlayerManager::GetPlayerCar();
        if (car && std::fabs(car->GetCurrentSpeed()) > 0.05f)
            return true;
        tutorialStopping = false;
    }
    return false;
}

// Reading the road -------------------------------------------------------------------------------

namespace {

constexpr float gravity = 9.81f;

// The turn of the road at b, from a to c, on the ground plane (radians).
float TurnAt(Vector3 a, Vector3 b, Vector3 c) {
    Vector3 u = b - a, v = c - b;
    u.y = v.y = 0;
    if (u.Magnitude() < 1e-3f || v.Magnitude() < 1e-3f)
        return 0;
    return Vector3::Angle(u, v) * Engine::Mathf::Deg2Rad;
}

float Flat(Vector3 a, Vector3 b) {
    return std::sqrt((b.x - a.x) * (b.x - a.x) + (b.z - a.z) * (b.z - a.z));
}

// The climb of the road from a to b (radians, up positive).
float PitchOf(Vector3 a, Vector3 b) {
    return std::atan2(b.y - a.y, std::max(Flat(a, b), 1e-3f));
}

}  // namespace

void Player::ReadRoad() {
    const Entities::Car* car = Managers::PlayerManager::GetPlayerCar();
    const int current = car && car->currentGroundElement ? car->currentGroundElement->blockIndex : 0;
    blocks.clear();
    scene.FindComponents(blocks);
    std::erase_if(blocks, [current](const Generation::BlockInfo* b) {
        return b->blockIndex < current - 1 || !b->Object().ActiveInHierarchy();
    });
    std::sort(blocks.begin(), blocks.end(),
              [](const Generation::BlockInfo* a, const Generation::BlockInfo* b) {
                  return a->blockIndex < b->blockIndex;
              });
    road.clear();
    // A loop is driven on the throttle: its points up and over are no crest or bend to read, and
    // the surface under the line across it is the loop's own ribbon, no road to follow.
    // The line from the last point before the climb to the first after it is no road either: no
    // bend lies at its ends.
    std::vector<char> inLoop, acrossLoop;
    for (const Generation::BlockInfo* b : blocks) {
        const bool loop = b->Object().GetComponentInChildren<Entities::Loop>(true) != nullptr;
        const float ground = b->GetTransform().Position().y;
        bool climbed = false;
        for (const Engine::Transform* point : b->playerNavigationPoints) {
            if (!point)
                continue;
            const Vector3 p = point->Position();
            if (loop && p.y > ground + 1.0f) {
                if (!climbed && !acrossLoop.empty())
                    acrossLoop.back() = true;
                climbed = true;
                continue;
            }
            if (road.empty() || Vector3::Distance(road.back(), p) > 0.5f) {
                road.push_back(p);
                inLoop.push_back(loop);
                acrossLoop.push_back(climbed);
                climbed = false;
            }
        }
    }
    // The surface along the line, a sample a metre: what the road under it does (a kicker's lip,
    // a crest, the gap of a jump where nothing answers) shows between the points, too.
    const uint32_t roadMask = Engine::Layers::GetMask("Road");
    // A road part on a body of its own moves (a turning plate, a lift, a bridge): taken gently.
    auto surfaceAt = [roadMask](Vector3 at, Vector3& hit, bool& moving) {
        Engine::RaycastHit h;
        if (!Engine::Physics::Raycast(at + Vector3{0, 2.5f, 0}, Vector3::Down(), h, 6.0f, roadMask,
                                      Engine::QueryTriggerInteraction::Ignore))
            return false;
        hit = h.point;
        moving = h.rigidbody != nullptr;
        return true;
    };
    surface.clear();
    surfaceBend.clear();
    surfaceLoop.clear();
    for (size_t i = 0; i < road.size(); ++i) {
        float bendSpeed = 1e9f;
        if (i > 0 && i + 1 < road.size() && !acrossLoop[i]) {
            const float turn = TurnAt(road[i - 1], road[i], road[i + 1]);
            const float span =
                0.5f * (Vector3::Distance(road[i - 1], road[i]) + Vector3::Distance(road[i], road[i + 1]));
            if (turn >= 0.02f)
                bendSpeed = std::sqrt(tuning.lateralGrip * span / turn);
        }
        Vector3 hit;
        bool moving = false;
        surface.push_back(surfaceAt(road[i], hit, moving) ? hit : road[i]);
        surfaceBend.push_back(moving ? std::min(bendSpeed, tuning.movingRoadSpeed) : bendSpeed);
        surfaceLoop.push_back(inLoop[i]);
        if (i + 1 == road.size())
            break;
        if (inLoop[i] && inLoop[i + 1])
            continue;
        const int steps = static_cast<int>(std::ceil(Flat(road[i], road[i + 1]) / surfaceStep));
        for (int k = 1; k < steps; ++k)
            if (surfaceAt(Vector3::Lerp(road[i], road[i + 1], static_cast<float>(k) / steps), hit, moving)) {
                surface.push_back(hit);
                surfaceBend.push_back(moving ? tuning.movingRoadSpeed : 1e9f);
                surfaceLoop.push_back(inLoop[i]);
            }
    }
    readBlock = current;
}

// The plan for the road ahead, far end first: the highest speed each point may be passed at.
// A bend allows sqrt(grip × radius). Between points on the ground the car can brake, so a point
// may be passed as fast as lets it brake down to the next one's speed in the room between.
// Where the road falls away faster than the car's path would at its speed (a crest, a kicker's
// lip) the car takes off: it flies a parabola until it meets the road again, and in the air it
// can neither brake nor turn. So a hop that would come down beyond the next bend is taken at the
// next bend's speed already, and one that would fly over a bend is not taken at all (slow enough
// to stay on the road), unless it cannot be avoided (a lip) — a jump that lands in a bend is a
// fault of the track, not of the driving.
void Player::Plan(size_t start, float speed, float cap, float gain) {
    const std::vector<Vector3>& road = sight;
    const std::vector<float>& bend = sightBend;
    const size_t n = road.size();
    plan.assign(n, 1e9f);
    firstTakeOff = n;
    if (start >= n)
        return;
    // How fast the car would be at each point if it held on from here.
    expected.assign(n, speed);
    float distance = 0;
    for (size_t i = start + 1; i < n; ++i) {
        distance += Vector3::Distance(road[i - 1], road[i]);
        expected[i] = std::min(std::max(cap, speed), std::sqrt(speed * speed + 2 * gain * distance));
    }
    for (size_t i = n - 1; i-- > start;) {
        const float length = Vector3::Distance(road[i], road[i + 1]);
        float v =
            std::min(bend[i], std::sqrt(plan[i + 1] * plan[i + 1] + 2 * tuning.brakingDeceleration * length));
        // A loop's climb bends up, not away: the car is pressed onto it, never launched.
        if (i > 0 && !sightLoop[i]) {
            // The speed at which the car would leave the road here: its path bends down by
            // g cos(pitch) / v², the road by the change of pitch over the span.
            const float in = PitchOf(road[i - 1], road[i]);
            const float out = PitchOf(road[i], road[i + 1]);
            const float span = 0.5f * (Flat(road[i - 1], road[i]) + Flat(road[i], road[i + 1]));
            const float fall = (in - out) / std::max(span, 1e-3f);
            const float takeOff = fall > 1e-4f ? std::sqrt(gravity * std::cos(in) / fall) : 1e9f;
            const float flying = std::min(v, expected[i]);
            if (flying > takeOff) {
                firstTakeOff = i;
                // The flight: from here along the incoming pitch until the parabola meets the road.
                const float c = std::cos(in);
                const float k = gravity / (2 * flying * flying * c * c);
                float along = 0;
                size_t land = i + 1;
                bool overBend = false;
                for (; land < n; ++land) {
                    along += Flat(road[land - 1], road[land]);
                    const float y = road[i].y + std::tan(in) * along - k * along * along;
                    if (y <= road[land].y + 0.05f)
                        break;
                    overBend = overBend || bend[land] < flying;
                }
                if (land >= n)
                    land = n - 1;
                if (overBend && takeOff >= tuning.minimumSpeed)
                    v = std::min(v, takeOff * 0.95f);  // stay on the road over this crest
                else
                    v = std::min(v, plan[land]);  // nothing changes the speed in the air
            }
        }
        plan[i] = v;
    }
}

bool Player::IsCarAhead() {
    const Entities::Car* car = Managers::PlayerManager::GetPlayerCar();
    if (!car)
        return false;
    cars.clear();
    scene.FindComponents(cars);
    const Vector3 p = car->GetPosition();
    const Vector3 f = car->GetTransform().Forward();
    const Vector3 right = car->GetTransform().Right();
    const float gap = std::max(tuning.followMinimum, car->GetCurrentSpeed() * tuning.followSeconds);
    for (const Entities::Car* other : cars) {
        if (other == car || !other->Object().ActiveInHierarchy() || !other->GetCharacter())
            continue;
        const Vector3 d = other->GetPosition() - p;
        const float along = Vector3::Dot(d, f);
        // Only a car it is closing in on: one pulling away needs no room.
        const float closing = Vector3::Dot(car->GetVelocity() - other->GetVelocity(), f);
        if (along > 0 && along < gap && closing > 0 &&
            std::fabs(Vector3::Dot(d, right)) < tuning.laneHalfWidth)
            return true;
    }
    return false;
}

bool Player::WantsThrottle() {
    if (policy == Policy::NeverLift)
        return true;
    if (IsCarAhead())
        return false;
    const Entities::Car* car = Managers::PlayerManager::GetPlayerCar();
    if (!car)
        return false;
    const int current = car->currentGroundElement ? car->currentGroundElement->blockIndex : 0;
    if (current != readBlock || ++readFrames >= 15) {
        readFrames = 0;
        ReadRoad();
    }
    // Round a loop the finger stays down: only speed carries the car over the top, and the line
    // read across the loop is no road to brake for.
    if (Entities::Loop::IsCarInLoop(car))
        return true;
    const Vector3 p = car->GetPosition();
    const Vector3 f = car->GetTransform().Forward();
    const float v = car->GetCurrentSpeed();
    // The first sample of the surface ahead of the car.
    size_t start = surface.size();
    for (size_t i = 0; i < surface.size(); ++i)
        if (Vector3::Dot(surface[i] - p, f) > 0.5f) {
            start = i;
            break;
        }
    // Only what lies within sight, from the last sample passed on.
    const size_t first = start > 0 ? start - 1 : start;
    float distance = 0;
    size_t end = start;
    for (Vector3 previous = p; end < surface.size() && distance < tuning.lookAhead; ++end) {
        distance += Vector3::Distance(previous, surface[end]);
        previous = surface[end];
    }
    const auto from = static_cast<std::ptrdiff_t>(std::min(first, surface.size()));
    const auto to = static_cast<std::ptrdiff_t>(end);
    sight.assign(surface.begin() + from, surface.begin() + to);
    sightBend.assign(surfaceBend.begin() + from, surfaceBend.begin() + to);
    sightLoop.assign(surfaceLoop.begin() + from, surfaceLoop.begin() + to);
    const size_t ahead = start > 0 ? 1 : 0;
    Plan(ahead, v, car->GetMaxSpeed(), car->GetCurrentAcceleration() * 50.0f);
    // The samples just ahead set the speed, less what the car covers before it reacts.
    float allowed = 1e9f;
    distance = 0;
    Vector3 previous = p;
    for (size_t i = ahead; i < plan.size(); ++i) {
        distance += Vector3::Distance(previous, sight[i]);
        previous = sight[i];
        const float room = std::max(0.0f, distance - v * tuning.reactionSeconds);
        allowed = std::min(allowed, std::sqrt(plan[i] * plan[i] + 2 * tuning.brakingDeceleration * room));
        if (distance > v * tuning.reactionSeconds + 1)
            break;
    }
    allowedSpeed = allowed;
    // A raft crossing in the way: its waits hold at a standstill too.
    const float crossing = rafts.AllowedSpeed(scene, *car, frameSeconds, 0.6f * tuning.brakingDeceleration,
                                              tuning.reactionSeconds);
    // A little hysteresis, so the finger does not flutter at the limit.
    const auto below = [&](float limit) { return holding ? v < limit : v < limit - 0.5f; };
    if (crossing >= 0) {
        allowedSpeed = std::min(allowed, crossing);
        return below(allowedSpeed);
    }
    if (v < tuning.minimumSpeed)
        return true;
    const bool wants = below(allowed);
    if (!wants || car->IsHoldBoostStarted()) {
        boostHeldBack = false;
        return wants;
    }
    // A lift just before a jump would leave the car short of the landing: there it holds on.
    const bool jumpClose = TakeOffWithin(ahead, car->GetPosition(), tuning.boostKeepSpeedDistance);
    const float gauge = BoostGauge();
    if (boostHeldBack && gauge > tuning.boostGaugeResume && !jumpClose)
        return false;
    boostHeldBack = !jumpClose && gauge >= tuning.boostGaugeFull && !CanTakeBoost(*car, ahead, v);
    return !boostHeldBack;
}

bool Player::TakeOffWithin(size_t ahead, Vector3 from, float range) const {
    float distance = 0;
    for (size_t i = ahead; i < sight.size() && i <= firstTakeOff; ++i) {
        distance += Vector3::Distance(from, sight[i]);
        from = sight[i];
        if (distance > range)
            return false;
        if (i == firstTakeOff)
            return true;
    }
    return false;
}

float Player::BoostGauge() {
    gauges.clear();
    scene.FindComponents(gauges);
    for (const Screens::HoldBoost* screen : gauges)
        if (screen->arrow && screen->Object().ActiveInHierarchy())
            return std::clamp((screen->arrow->GetPositionY() - Screens::HoldBoost::arrowStartY) /
                                  Screens::HoldBoost::arrowLengthY,
                              0.0f, 1.0f);
    return 0;
}

// The boosted run: from v towards the boost's cap at its acceleration for boostSeconds, and then
// the time to react before braking. Every point of it must be passed within the plan's limits,
// planned again for the boosted speeds (a crest launches a faster car sooner).
bool Player::CanTakeBoost(const Entities::Car& car, size_t ahead, float v) {
    if (!car.settings)
        return true;
    const float f = car.GetCharacter() ? car.GetCharacter()->GetSpeedFactor() : 1.0f;
    const float cap = std::max(v, car.settings->maxSpeedWhenHoldBoost * f);
    const float gain = car.settings->accelerationWhenHoldBoost * f * 50.0f;
    const float toCap = gain > 0 ? (cap - v) / gain : 1e9f;
    const float t = std::min(toCap, tuning.boostSeconds);
    float run = v * t + 0.5f * gain * t * t + cap * std::max(0.0f, tuning.boostSeconds - t);
    run += std::min(cap, v + gain * tuning.boostSeconds) * tuning.reactionSeconds;
    Plan(ahead, v, cap, gain);
    float distance = 0;
    Vector3 previous = car.GetPosition();
    for (size_t i = ahead; i < plan.size(); ++i) {
        distance += Vector3::Distance(previous, sight[i]);
        previous = sight[i];
        if (distance > run)
            return true;
        if (expected[i] > plan[i])
            return false;
    }
    // The run goes on past what can be seen: only a road in sight all the way is taken.
    return false;
}

}  // namespace Tolvar::Application::Autoplay
