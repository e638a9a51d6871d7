#pragma once
// Signs of the finish factory. The coming-soon plate shows only once every car is owned, rocking
// forever (-3 then +3 degrees about x, 1.5 s each way); the race sign reads "RACE <level>" on
// every level but the tutorial.
#include <string_view>

#include "game/entities/entity.h"

namespace Engine {
class TextMesh;
}

namespace Tolvar::Application::Entities {

class FactoryCommingSoonPlate : public Entity {
public:
    static constexpr float rockAngle = 3.0f;
    static constexpr float rockDuration = 1.5f;

    void OnCreate() override;
};

class FactoryRace : public Entity {
public:
    static constexpr std::string_view raceFormat = "RACE {0}";

    Engine::TextMesh* textRace = nullptr;

    void OnCreate() override;
};

}  // namespace Tolvar::Application::Entities
