#pragma once
// The game's entity bases: Entity (a node of the game) and Element (an entity of the world that
// the reset cycle gathers back into its pool). Neither adds members of its own.
#include "framework/entities/node.h"

namespace Tolvar::Application::Entities {

class Entity : public ::Tolvar::Entities::Node {};

class Element : public Entity {};

}  // namespace Tolvar::Application::Entities
