#include "game/entities/characters/driving_kinds.h"

#include "engine/core/kind.h"
#include "game/entities/camera/camera_main.h"
#include "game/entities/characters/bot.h"
#include "game/entities/characters/bot_monster.h"
#include "game/entities/characters/player_cabriolet.h"
#include "game/entities/characters/player_monster.h"
#include "game/entities/characters/police_bot.h"
#include "game/entities/characters/tutorial_bot.h"
#include "game/entities/characters/player.h"
#include "game/entities/control/control.h"

namespace Tolvar::Application {

void RegisterDrivingKinds() {
    Engine::ComponentKinds::Register<Entities::Player>();
    Engine::ComponentKinds::Register<Entities::Bot>();
    Engine::ComponentKinds::Register<Entities::TutorialBot>();
    Engine::ComponentKinds::Register<Entities::BotMonster>();
    Engine::ComponentKinds::Register<Entities::PoliceBot>();
    Engine::ComponentKinds::Register<Entities::PlayerCabriolet>();
    Engine::ComponentKinds::Register<Entities::PlayerMonster>();
    Engine::ComponentKinds::Register<Entities::CameraMain>();
    Engine::ComponentKinds::Register<Entities::Control>();
}

}  // namespace Tolvar::Application
