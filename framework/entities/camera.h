#pragma once
// A node that carries the engine camera (on itself or below).
#include "framework/entities/node.h"

namespace Engine {
class Camera;
}

namespace Tolvar::Entities {

class Camera : public Node {
public:
    Engine::Camera* GetCamera() const;
};

// The user-interface root; no members of its own.
class Canvas : public Node {};

}  // namespace Tolvar::Entities
