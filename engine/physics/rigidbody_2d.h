#pragma once
// The 2D rigid-body record the entity helpers read and write. Data only: nothing simulates it.
#include "engine/core/component.h"
#include "engine/core/vector.h"

namespace Engine {

enum class RigidbodyType2D { Dynamic = 0, Kinematic = 1, Static = 2 };

class Rigidbody2D final : public Component {
public:
    Vector2 velocity;
    float angularVelocity = 0.0f;  // degrees per second
    RigidbodyType2D bodyType = RigidbodyType2D::Dynamic;
    float gravityScale = 1.0f;
    bool simulated = true;
    float mass = 1.0f;
    float drag = 0.0f;
    float angularDrag = 0.05f;
};

}  // namespace Engine
