#pragma once
// The simulated player at a raft crossing: a river the road stops at, with a raft going back
// and forth between the banks on its own. What a person does there: coming up to the water it
// stops short of the bank, unless the raft has just come in (seen arriving, at rest for less
// than `boardWithin` seconds, so it will stay a while yet); then it drives on and stops on the
// deck, stands still while the raft crosses, and drives off once the raft rests at the far bank.
// A raft that carries cars is one whose deck is road (layer "Road").
#include <vector>

#include "engine/core/vector.h"

namespace Engine {
class Scene;
}

namespace Tolvar::Application::Entities {
class Car;
class RaftPart;
}  // namespace Tolvar::Application::Entities

namespace Tolvar::Application::Autoplay {

class RaftCrossing {
public:
    static constexpr float boardWithin = 3.5f;    // s the raft has been in for, still worth boarding
    static constexpr float settled = 0.25f;       // s at rest before the raft counts as in
    static constexpr float carHalfLength = 2.4f;  // m from the car's centre to its bumpers
    static constexpr float waitGap = 1.5f;        // m left between the bumper and the water
    static constexpr float deckMargin = 1.0f;     // m left between the bumper and the deck's end
    static constexpr float lookAhead = 60.0f;     // m before the water the crossing starts to count

    // The speed the crossing allows the car now (m/s, relative to what it stands on), or a
    // negative value when no crossing is in the way. Called once a frame.
    float AllowedSpeed(Engine::Scene& scene, const Entities::Car& car, float deltaTime, float braking,
                       float reactionSeconds);

private:
    struct Watch {
        const Entities::RaftPart* part = nullptr;
        Engine::Vector3 last;
        float still = 0;          // s since it last moved
        bool seenMoving = false;  // watched on its way (so its rest is known from the start)
        bool alive = false;
    };
    Watch& WatchFor(const Entities::RaftPart& part, float deltaTime);

    std::vector<Entities::RaftPart*> parts;
    std::vector<Watch> watches;
};

}  // namespace Tolvar::Application::Autoplay
