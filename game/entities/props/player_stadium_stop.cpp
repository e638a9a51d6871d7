/*
 * A one-shot trigger: isPlayerInStadium latches on the first car and is cleared by OnCreate, so a
 * stop created again can fire once more.
 */
#include "game/entities/props/player_stadium_stop.h"

#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"
#include "game/entities/car/car.h"
#include "game/events/events.h"

namespace Tolvar::Application::Entities {

void PlayerStadiumStop::OnCreate() {
    Node::OnCreate();
    isPlayerInStadium = false;
}

void PlayerStadiumStop::OnTriggerEnter(Engine::Collider& other) {
    if (isPlayerInStadium || !isCreated)
        return;
    // The collider may sit on a child of the car, so the car is looked for upwards through the
    // parents.
    Car* car = other.Object().GetComponentInParent<Car>(true);
    if (!car)
        return;
    isPlayerInStadium = true;
    car->StopEngine();
    car->EnableBrakes(false);
    Events::PlayerEnterMonsterStadium.Call();
}

}  // namespace Tolvar::Application::Entities
