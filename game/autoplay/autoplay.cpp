#include "game/autoplay/autoplay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/input.h"
#include "engine/core/mathf.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "game/entities/car/car.h"
#include "game/events/events.h"
#include "game/generation/block_info.h"
#include "game/managers/player_manager.h"
#include "game/managers/states_manager.h"

namespace Tolvar::Application::Autoplay {

using Engine::Vector3;
using Managers::StatesManager;
using State = StatesManager::State;

Player::Player(Engine::Scene& scene, Policy policy, Tuning tuning) : scene(scene), policy(policy), tuning(tuning) {
    blocks.reserve(256);
    road.reserve(512);
    attempts.reserve(64);
    ::Tolvar::Events::LevelStarted += {this, &Player::OnLevelStarted};
    ::Tolvar::Events::LevelFailed += {this, &Player::OnLevelFailed};
    ::Tolvar::Events::LevelSucceed += {this, &Player::OnLevelSucceed};
    Events::PlayerCollisionWithGround += {this, &Player::OnCollisionWithGround};
    Events::PlayerCollisionWithRoad += {this, &Player::OnCollisionWithRoad};
    Events::PlayerCollisionWithCar += {this, &Player::OnCollisionWithCar};
    Events::CoinCollected += {this, &Player::OnCoinCollected};
}

Player::~Player() {
    ::Tolvar::Events::LevelStarted -= {this, &Player::OnLevelStarted};
    ::Tolvar::Events::LevelFailed -= {this, &Player::OnLevelFailed};
    ::Tolvar::Events::LevelSucceed -= {this, &Player::OnLevelSucceed};
    Events::PlayerCollisionWithGround -= {this, &Player::OnCollisionWithGround};
    Events::PlayerCollisionWithRoad -= {this, &Player::OnCollisionWithRoad};
    Events::PlayerCollisionWithCar -= {this, &Player::OnCollisionWithCar};
    Events::CoinCollected -= {this, &Player::OnCoinCollected};
}

// What the player sees end an attempt ------------------------------------------------------------

void Player::OnLevelStarted(int level) {
    attemptRunning = true;
    attemptLevel = level;
    attemptSeconds = 0;
    attemptCoins = 0;
    crashReason.clear();
    resultWon = false;
}

void Player::OnLevelFailed(int, int) {
    resultWon = false;
    // No crash and the car still there: it was wedged, not lost off the track.
    if (crashReason.empty() && Managers::PlayerManager::GetPlayerCar())
        crashReason = "stuck";
}

void Player::OnLevelSucceed(int, int) {
    resultWon = true;
}

void Player::End() {
    attemptRunning = false;
    Attempt a;
    a.level = attemptLevel;
    a.won = resultWon;
    a.seconds = attemptSeconds;
    a.coins = attemptCoins;
    a.reason = resultWon ? "finish" : (crashReason.empty() ? "fell off the track" : crashReason);
    attempts.push_back(a);
    if (onAttempt)
        onAttempt(attempts.back());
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
           ", \"reason\": \"" + reason + "\"}";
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

void Player::BeforeFrame(float deltaTime) {
    if (attemptRunning) {
        if (StatesManager::currentState == State::Game) {
            attemptSeconds += deltaTime;
        } else {
            End();
        }
    }
    switch (StatesManager::currentState) {
    case State::Menu:
        // The tap that starts the level, held on as the throttle; tapped again when the menu
        // stays (a person taps once more when nothing happened).
        menuFrames = holding ? menuFrames + 1 : 0;
        Press(!(holding && menuFrames > 30));
        break;
    case State::Game:
        Press(WantsThrottle());
        break;
    default:
        Press(false);
        break;
    }
}

// Reading the road -------------------------------------------------------------------------------

void Player::ReadRoad() {
    const Entities::Car* car = Managers::PlayerManager::GetPlayerCar();
    const int current = car && car->currentGroundElement ? car->currentGroundElement->blockIndex : 0;
    blocks.clear();
    scene.FindComponents(blocks);
    std::erase_if(blocks, [current](const Generation::BlockInfo* b) {
        return b->blockIndex < current - 1 || !b->Object().ActiveInHierarchy();
    });
    std::sort(blocks.begin(), blocks.end(),
              [](const Generation::BlockInfo* a, const Generation::BlockInfo* b) { return a->blockIndex < b->blockIndex; });
    road.clear();
    for (const Generation::BlockInfo* b : blocks)
        for (const Engine::Transform* point : b->playerNavigationPoints) {
            if (!point)
                continue;
            const Vector3 p = point->Position();
            if (road.empty() || Vector3::Distance(road.back(), p) > 0.5f)
                road.push_back(p);
        }
    readBlock = current;
}

namespace {
// The sideways turn of the road at b, from a to c (radians): how far c leaves the line a-b across
// the road, level across. A loop turns over in the road's own vertical plane and is no bend.
float TurnAt(Vector3 a, Vector3 b, Vector3 c) {
    const Vector3 u = b - a, v = c - b;
    const Vector3 across = Vector3::Cross(Vector3::Up(), u);
    // Steeper than 25 degrees the road is climbing round a loop (no ramp is as steep): its
    // sideways drift there is held by the car's weight on the loop, no bend to brake for.
    if (across.Magnitude() < 0.9f * u.Magnitude() || v.Magnitude() < 1e-3f)
        return 0;
    const float sine = std::fabs(Vector3::Dot(v.Normalized(), across.Normalized()));
    return std::asin(std::min(sine, 1.0f));
}
}  // namespace

bool Player::WantsThrottle() {
    if (policy == Policy::NeverLift)
        return true;
    const Entities::Car* car = Managers::PlayerManager::GetPlayerCar();
    if (!car)
        return false;
    const int current = car->currentGroundElement ? car->currentGroundElement->blockIndex : 0;
    if (current != readBlock || ++readFrames >= 15) {
        readFrames = 0;
        ReadRoad();
    }
    const Vector3 p = car->GetPosition();
    const Vector3 f = car->GetTransform().Forward();
    const float v = car->GetCurrentSpeed();
    // The first point of the line ahead of the car.
    size_t start = road.size();
    for (size_t i = 0; i < road.size(); ++i)
        if (Vector3::Dot(road[i] - p, f) > 0.5f) {
            start = i;
            break;
        }
    float allowed = 1e9f;
    float distance = 0;
    Vector3 previous = p;
    for (size_t i = start; i + 1 < road.size() && distance < tuning.lookAhead; ++i) {
        distance += Vector3::Distance(previous, road[i]);
        previous = road[i];
        if (i == 0)
            continue;
        const float turn = TurnAt(road[i - 1], road[i], road[i + 1]);
        if (turn < 0.02f)
            continue;
        const float span = 0.5f * (Vector3::Distance(road[i - 1], road[i]) + Vector3::Distance(road[i], road[i + 1]));
        const float radius = span / turn;
        const float bend = std::sqrt(tuning.lateralGrip * radius);
        const float room = std::max(0.0f, distance - v * tuning.reactionSeconds);
        allowed = std::min(allowed, std::sqrt(bend * bend + 2 * tuning.brakingDeceleration * room));
    }
    allowedSpeed = allowed;
    if (v < tuning.minimumSpeed)
        return true;
    // A little hysteresis, so the finger does not flutter at the limit.
    return holding ? v < allowed : v < allowed - 0.5f;
}

}  // namespace Tolvar::Application::Autoplay
