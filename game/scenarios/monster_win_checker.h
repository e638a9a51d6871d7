#pragma once
// The finish line of the monster race (a trigger). The first player's car to cross it wins for
// the user (MonsterRacePlayerWin); a bot crossing first wins for the bot (MonsterRaceBotWin), and
// a bot crossing after the user stops dead. The flags are cleared when the checker goes.
#include "game/entities/entity.h"

namespace Engine {
class Collider;
}

namespace Tolvar::Application::Scenarios {

class MonsterWinChecker : public Entities::Entity {
public:
    static inline bool isPlayerWin = false;
    static inline bool isBotWin = false;

    void OnCreate() override;
    void OnDestroy() override;
    void OnTriggerEnter(Engine::Collider& other) override;
};

}  // namespace Tolvar::Application::Scenarios
