#pragma once
// The stop at the entrance of the monster stadium: the first car to drive in has its engine cut
// and brakes on, and PlayerEnterMonsterStadium is raised; every later car passes.
#include "framework/entities/node.h"

namespace Engine {
class Collider;
}

namespace Tolvar::Application::Entities {

class PlayerStadiumStop : public ::Tolvar::Entities::Node {
public:
    bool isPlayerInStadium = false;

    void OnCreate() override;
    void OnTriggerEnter(Engine::Collider& other) override;
};

}  // namespace Tolvar::Application::Entities
