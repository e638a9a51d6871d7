// Node's helpers over the physics body: the 3D rigid body first, else the 2D one.
#include "engine/physics/rigidbody.h"
#include "engine/physics/rigidbody_2d.h"
#include "framework/entities/node.h"

namespace Tolvar::Entities {

using Engine::Vector3;

// A 2D body has no z, so it reads as 0.
Vector3 Node::GetVelocity() const {
    if (auto* body = GetComponent<Engine::Rigidbody>()) return body->Velocity();
    if (auto* body2d = GetComponent<Engine::Rigidbody2D>()) return Vector3(body2d->velocity.x, body2d->velocity.y, 0);
    return {};
}

// A node with both bodies has only its 3D one changed. For a 2D body z is dropped.
void Node::SetVelocity(Vector3 velocity) {
    if (auto* body = GetComponent<Engine::Rigidbody>()) body->SetVelocity(velocity);
    else if (auto* body2d = GetComponent<Engine::Rigidbody2D>()) body2d->velocity = Engine::Vector2(velocity.x, velocity.y);
}

// Keeps the present z: (1, 2, 5) with SetVelocity(3, 4) becomes (3, 4, 5).
void Node::SetVelocity(float x, float y) { SetVelocity(Vector3(x, y, GetVelocity().z)); }

// Reads the whole velocity, replaces one axis and writes it back, so the other two are kept: (1,
// 2, 3) with x set to 9 becomes (9, 2, 3). The y and z versions work alike.
void Node::SetVelocityX(float x) {
    Vector3 v = GetVelocity();
    v.x = x;
    SetVelocity(v);
}
void Node::SetVelocityY(float y) {
    Vector3 v = GetVelocity();
    v.y = y;
    SetVelocity(v);
}
// Has no effect on a 2D body, since SetVelocity discards z and writes back the same x and y.
void Node::SetVelocityZ(float z) {
    Vector3 v = GetVelocity();
    v.z = z;
    SetVelocity(v);
}

// A 2D body turns about one axis only, so its single value is returned as z: 30 reads as (0, 0,
// 30).
Vector3 Node::GetAngularVelocity() const {
    if (auto* body = GetComponent<Engine::Rigidbody>()) return body->AngularVelocity();
    if (auto* body2d = GetComponent<Engine::Rigidbody2D>()) return Vector3(0, 0, body2d->angularVelocity);
    return {};
}

void Node::SetAngularVelocity(Vector3 velocity) {
    if (auto* body = GetComponent<Engine::Rigidbody>()) body->SetAngularVelocity(velocity);
    else if (auto* body2d = GetComponent<Engine::Rigidbody2D>()) body2d->angularVelocity = velocity.z;
}

// This, SetExplosionForce and SetTorque act on a 3D body only; a node with just a 2D body ignores
// them.
void Node::SetForce(float x, float y, float z) {
    if (auto* body = GetComponent<Engine::Rigidbody>()) body->AddForce(Vector3(x, y, z));
}

void Node::SetExplosionForce(Vector3 position, float radius, float power) {
    // The engine takes the power first: a call with radius 5 and power 300 goes out as (300,
    // position, 5).
    if (auto* body = GetComponent<Engine::Rigidbody>()) body->AddExplosionForce(power, position, radius);
}

void Node::SetTorque(float x, float y, float z) {
    if (auto* body = GetComponent<Engine::Rigidbody>()) body->AddTorque(Vector3(x, y, z));
}

// Dynamic is also the answer without a 2D body, so it does not prove that one exists.
Engine::RigidbodyType2D Node::GetBodyType() const {
    if (auto* body2d = GetComponent<Engine::Rigidbody2D>()) return body2d->bodyType;
    return Engine::RigidbodyType2D::Dynamic;
}

void Node::SetBodyType(Engine::RigidbodyType2D type) {
    if (auto* body2d = GetComponent<Engine::Rigidbody2D>()) body2d->bodyType = type;
}

// Gravity scale belongs to the 2D body and the gravity switch below to the 3D one. A 3D node reads
// a scale of 0 here even while its gravity is on.
float Node::GetGravityScale() const {
    if (auto* body2d = GetComponent<Engine::Rigidbody2D>()) return body2d->gravityScale;
    return 0.0f;
}

void Node::SetGravityScale(float scale) {
    if (auto* body2d = GetComponent<Engine::Rigidbody2D>()) body2d->gravityScale = scale;
}

// False for a 2D node, whatever its gravity scale.
bool Node::GetGravity() const {
    if (auto* body = GetComponent<Engine::Rigidbody>()) return body->UseGravity();
    return false;
}

void Node::SetGravity(bool state) {
    if (auto* body = GetComponent<Engine::Rigidbody>()) body->SetUseGravity(state);
}

bool Node::GetKinematic() const {
    if (auto* body = GetComponent<Engine::Rigidbody>()) return body->IsKinematic();
    return false;
}

void Node::SetKinematic(bool state) {
    if (auto* body = GetComponent<Engine::Rigidbody>()) body->SetIsKinematic(state);
}

// Simulated is the opposite of kinematic on a 3D body: SetSimulate(false) makes it kinematic, and
// this then returns false.
bool Node::GetSimulate() const {
    if (auto* body = GetComponent<Engine::Rigidbody>()) return !body->IsKinematic();
    if (auto* body2d = GetComponent<Engine::Rigidbody2D>()) return body2d->simulated;
    return false;
}

void Node::SetSimulate(bool state) {
    if (auto* body = GetComponent<Engine::Rigidbody>()) body->SetIsKinematic(!state);
    else if (auto* body2d = GetComponent<Engine::Rigidbody2D>()) body2d->simulated = state;
}

// Create calls this just before OnCreate, so a reused node does not carry over its old motion, and
// a velocity set in OnCreate is kept.
void Node::ResetVelocity() {
    if (auto* body = GetComponent<Engine::Rigidbody>()) {
        // A kinematic body has no velocity to clear.
        if (!body->IsKinematic()) {
            body->SetVelocity(Vector3());
            // Spin is held apart from linear velocity and has to be cleared as well, or the node
            // would stay in place but keep turning.
            body->SetAngularVelocity(Vector3());
        }
    } else if (auto* body2d = GetComponent<Engine::Rigidbody2D>()) {
        body2d->velocity = Engine::Vector2();
        body2d->angularVelocity = 0.0f;
    }
}

}  // namespace Tolvar::Entities
