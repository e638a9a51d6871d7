/*
 * Gives each physics test its own scene and world, with the global physics settings reset first. A
 * test places objects through the builders, advances time with Step, then reads poses from
 * transforms and bodies or events from a Recorder. The builders return references or plain
 * pointers to objects created in the scene, so these must not be used after the object is
 * destroyed.
 */
#pragma once
// A scene with a physics world, and builders for the small worlds the tests need.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/layers.h"
#include "engine/core/scene.h"
#include "engine/physics/joints.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_kinds.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"

namespace PhysicsTest {

using namespace Engine;

// Records every contact hook it hears.
class Recorder : public Component {
public:
    // Entries are a prefix and the other object's name, such as "hit:ground", in the order the
    // hooks were called.
    std::vector<std::string> log;
    std::vector<Collision> collisions;
    std::vector<ContactPoint> firstContacts;
    void OnTriggerEnter(Collider& other) override { log.push_back("enter:" + other.Object().Name()); }
    void OnTriggerExit(Collider& other) override { log.push_back("exit:" + other.Object().Name()); }
    void OnCollisionEnter(const Collision& c) override {
        log.push_back("hit:" + c.collider->Object().Name());
        collisions.push_back(c);
        // A collision without contacts adds nothing here, so firstContacts can be shorter than
        // collisions and their indices need not match.
        if (c.ContactCount() > 0)
            firstContacts.push_back(c.GetContact(0));
    }
    int Count(const std::string& entry) const {
        int n = 0;
        // Only whole entries match: "hit:box" does not count "hit:box2".
        for (const auto& e : log) n += e == entry;
        return n;
    }
};

class PhysicsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // Physics settings are static and outlive a test, so the reset comes before the world is
        // built. A derived SetUp has to call this one before it uses the world.
        Physics::Reset();
        RegisterPhysicsKinds();
        world = &scene.EmplaceSystem<PhysicsWorld>(scene);
    }

    void Step(int frames = 1) {
        // One frame of 0.02 s is one physics step, so 50 frames make a second.
        for (int i = 0; i < frames; ++i) scene.RunFrame(0.02f);
    }

    SceneObject& Ground(Vector3 size = {100, 1, 100}, Vector3 top = {0, 0, 0}, std::string name = "ground") {
        SceneObject& o = scene.CreateObject(std::move(name));
        // The top argument is the middle of the upper face: with the default height of 1 the
        // centre goes to y = -0.5 and the surface lies at 0.
        o.GetTransform().SetPosition(top - Vector3{0, size.y * 0.5f, 0});
        o.AddComponent<BoxCollider>().SetSize(size);
        return o;
    }

    SceneObject& Box(Vector3 position, Vector3 size = {1, 1, 1}, float mass = 1.0f,
                     std::string name = "box") {
        SceneObject& o = scene.CreateObject(std::move(name));
        o.GetTransform().SetPosition(position);
        o.AddComponent<BoxCollider>().SetSize(size);
        o.AddComponent<Rigidbody>().SetMass(mass);
        return o;
    }

    struct Car {
        SceneObject* root = nullptr;
        Rigidbody* body = nullptr;
        std::vector<WheelCollider*> wheels;  // front left, front right, rear left, rear right
    };

    // A 1000 kg car on four wheels, facing +z, its body box clear of the ground.
    Car MakeCar(Vector3 position, float yaw = 0.0f) {
        Car car;
        SceneObject& root = scene.CreateObject("car");
        root.GetTransform().SetPositionAndRotation(position, Quaternion::Euler(0, yaw, 0));
        BoxCollider& box = root.AddComponent<BoxCollider>();
        box.SetSize({1.8f, 0.5f, 4.0f});
        // The underside is at 0.35 - 0.25 = 0.1 above the root, while the wheels, mounted at
        // height 0, reach below it.
        box.SetCenter({0, 0.35f, 0});
        car.body = &root.AddComponent<Rigidbody>();
        car.body->SetMass(1000.0f);
        const Vector3 mounts[4] = {
            {-0.85f, 0, 1.4f}, {0.85f, 0, 1.4f}, {-0.85f, 0, -1.4f}, {0.85f, 0, -1.4f}};
        for (int i = 0; i < 4; ++i) {
            SceneObject& w = scene.CreateObject("wheel" + std::to_string(i), &root.GetTransform());
            // Mounts are local to the root, so the wheels turn with the car's yaw. Their order in
            // the array fixes the order in car.wheels.
            w.GetTransform().SetLocalPosition(mounts[i]);
            WheelCollider& wc = w.AddComponent<WheelCollider>();
            wc.SetRadius(0.35f);
            wc.SetSuspensionDistance(0.2f);
            car.wheels.push_back(&wc);
        }
        car.root = &root;
        return car;
    }

    Scene scene;
    PhysicsWorld* world = nullptr;
};

}  // namespace PhysicsTest
