#include "game/entities/block_entities.h"

#include "game/events/events.h"

namespace Tolvar::Application::Entities {

void Creater::OnCreate() {
    Entity::OnCreate();
    // Spawn, wait, again, without end; the finish stops it.
    Finish([this] { Spawn(); });
    Delay(interval);
    Loops();
    Sequence();
}

void Creater::Subscribe() {
    Entity::Subscribe();
    Events::FinishState += {this, &Creater::OnFinishState};
}

void Creater::Unsubscribe() {
    Entity::Unsubscribe();
    Events::FinishState -= {this, &Creater::OnFinishState};
}

void Creater::Spawn() {
    if (spawnBot)
        spawnBot(*this);
}

void Creater::OnFinishState() {
    StopTweens(false, false);
}

}  // namespace Tolvar::Application::Entities
