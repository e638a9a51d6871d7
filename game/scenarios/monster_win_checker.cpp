/*
 * Settles the race at the first crossing that has a driver: the collider leads to its car, the car
 * to its character, and the character's type decides which static flag is set and which event is
 * raised.
 */
#include "game/scenarios/monster_win_checker.h"

#include "engine/physics/collider.h"
#include "game/entities/car/car.h"
#include "game/entities/characters/bot.h"
#include "game/entities/characters/player.h"
#include "game/events/events.h"

namespace Tolvar::Application::Scenarios {

void MonsterWinChecker::OnCreate() {
    Entity::OnCreate();
    // Static flags outlive the object, so a new checker must start them at false.
    isPlayerWin = isBotWin = false;
}

void MonsterWinChecker::OnDestroy() {
    Entity::OnDestroy();
    isPlayerWin = isBotWin = false;
}

void MonsterWinChecker::OnTriggerEnter(Engine::Collider& other) {
    if (!isCreated)
        return;
    auto* car = other.Object().GetComponentInParent<Entities::Car>(true);
    Entities::Character* driver = car ? car->GetCharacter() : nullptr;
    if (!driver)
        return;
    if (dynamic_cast<Entities::Player*>(driver)) {
        // With either flag set, a repeated contact or a player arriving after a bot raises
        // nothing.
        if (!isPlayerWin && !isBotWin) {
            isPlayerWin = true;
            Events::MonsterRacePlayerWin.Call();
        }
    } else if (dynamic_cast<Entities::Bot*>(driver)) {
        if (isPlayerWin) {
            driver->ChangeState<Entities::Character::InstantStop>();
        } else if (!isBotWin) {
            isBotWin = true;
            Events::MonsterRaceBotWin.Call();
        }
    }
}

}  // namespace Tolvar::Application::Scenarios
