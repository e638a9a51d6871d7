// The car round a loop: its suspension while any of its colliders is in a loop's trigger.
#include <cmath>

#include "engine/physics/wheel_collider.h"
#include "game/entities/car/car.h"
#include "game/entities/mechanisms/loop.h"

namespace Tolvar::Application::Entities {

// Round a loop the springs carry four or five times the car's weight: at their road stiffness
// they run out of travel in the first metres of the climb, the body rides on its stops and its
// corners meet the road, which stops the car and turns it. So in a loop they are firmer, as a
// bump stop would be. And their dampers answer the speed the ray to the road shortens at: by
// default a damper reads the speed along the body's up at its contact, and a body turning with
// the loop moves its front contact away from the road and its rear one into it by the turn's
// rate times their distance (over 2 m/s at the top), so the dampers lifted the front wheels'
// load off altogether and the car slid sideways across the top. Out of the loop both are given
// back.
void Car::UpdateLoopSuspension() {
    const bool inLoop = Loop::IsCarInLoop(this);
    if (inLoop == !loopSavedSprings.empty())
        return;
    if (!inLoop) {
        RestoreLoopSuspension();
        return;
    }
    for (Wheel* wheel : wheels) {
        Engine::JointSpring spring =
            wheel->collider ? wheel->collider->SuspensionSpring() : Engine::JointSpring{};
        loopSavedSprings.push_back(spring);
        spring.spring *= loopSpringScale;
        spring.damper *= std::sqrt(loopSpringScale);
        if (wheel->collider) {
            wheel->collider->SetSuspensionSpring(spring);
            wheel->collider->SetDampsAlongGround(true);
        }
    }
}

void Car::RestoreLoopSuspension() {
    for (size_t i = 0; i < wheels.size() && i < loopSavedSprings.size(); ++i)
        if (wheels[i]->collider) {
            wheels[i]->collider->SetSuspensionSpring(loopSavedSprings[i]);
            wheels[i]->collider->SetDampsAlongGround(false);
        }
    loopSavedSprings.clear();
}

}  // namespace Tolvar::Application::Entities
