/*
 * Tells the engine's registry of component kinds about the concrete drivers, cameras, touch
 * surface, scene light and tutorial pieces. The one function makes a separate template call for
 * each class and keeps no state of its own, so a kind is known only after it has run.
 */
#include "game/entities/characters/driving_kinds.h"

#include "engine/core/kind.h"
#include "game/entities/camera/camera_ground.h"
#include "game/entities/camera/camera_main.h"
#include "game/entities/camera/camera_trigger.h"
#include "game/entities/camera/camera_turn.h"
#include "game/entities/characters/bot.h"
#include "game/entities/characters/bot_monster.h"
#include "game/entities/characters/player_cabriolet.h"
#include "game/entities/characters/player_monster.h"
#include "game/entities/characters/police_bot.h"
#include "game/entities/characters/tutorial_bot.h"
#include "game/entities/characters/player.h"
#include "game/entities/control/control.h"
#include "game/entities/control/tutorial_screen.h"
#include "game/entities/environment/scene_light.h"
#include "game/entities/tutorial/tutorial_stop.h"
#include "game/entities/tutorial/tutorial_trigger.h"

namespace Tolvar::Application {

// Must run before a template that names one of these kinds is built. Deriving from a registered
// class does not register the subclass: PlayerCabriolet has its own line beside Player, and a new
// driver needs one too.
void RegisterDrivingKinds() {
    Engine::ComponentKinds::Register<Entities::Player>();
    Engine::ComponentKinds::Register<Entities::Bot>();
    Engine::ComponentKinds::Register<Entities::TutorialBot>();
    Engine::ComponentKinds::Register<Entities::BotMonster>();
    Engine::ComponentKinds::Register<Entities::PoliceBot>();
    Engine::ComponentKinds::Register<Entities::PlayerCabriolet>();
    Engine::ComponentKinds::Register<Entities::PlayerMonster>();
    Engine::ComponentKinds::Register<Entities::CameraMain>();
    Engine::ComponentKinds::Register<Entities::CameraTurn>();
    Engine::ComponentKinds::Register<Entities::CameraGround>();
    Engine::ComponentKinds::Register<Entities::CameraTrigger>();
    Engine::ComponentKinds::Register<Entities::Control>();
    Engine::ComponentKinds::Register<Screens::Tutorial>();
    Engine::ComponentKinds::Register<Entities::SceneLight>();
    // Tutorial is a namespace here, whereas Screens::Tutorial above is a class.
    Engine::ComponentKinds::Register<Entities::Tutorial::TutorialTrigger>();
    Engine::ComponentKinds::Register<Entities::Tutorial::TutorialStop>();
}

}  // namespace Tolvar::Application
