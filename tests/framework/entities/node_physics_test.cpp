// Node and tweener helpers over physics bodies: the 3D body first, the 2D one otherwise.
#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/tween/tweens.h"
#include "framework/entities/node.h"

namespace {

using Engine::Vector3;
using Tolvar::Entities::Node;

// Drives Node's velocity, gravity and simulation helpers and one body tween against real physics
// components, then reads the result from the body or back through the node. The first two tests
// run no frame, so their setters have to act at once. The tween test needs a physics world and a
// tween system in the scene before it runs frames.
TEST(NodePhysics, VelocitySimulationAndResetOnCreate) {
    Engine::Scene scene;
    scene.EmplaceSystem<Engine::PhysicsWorld>(scene);
    Engine::SceneObject& o = scene.CreateObject("body");
    o.AddComponent<Engine::BoxCollider>();
    auto& body = o.AddComponent<Engine::Rigidbody>();
    Node& n = o.AddComponent<Node>();
    n.SetVelocity(1, 2, 3);
    EXPECT_EQ(n.GetVelocity(), Vector3(1, 2, 3));
    n.SetVelocityX(5);
    EXPECT_FLOAT_EQ(body.Velocity().x, 5.0f);
    n.Create(true);  // creation clears the velocities
    EXPECT_EQ(n.GetVelocity(), Vector3());
    EXPECT_TRUE(n.GetSimulate());
    n.DisableSimulations();
    // For a 3D body, simulation off means kinematic, and GetSimulate reports the opposite of that
    // flag.
    EXPECT_TRUE(body.IsKinematic());
    EXPECT_FALSE(n.GetSimulate());
    n.SetGravity(false);
    EXPECT_FALSE(body.UseGravity());
}

TEST(NodePhysics, TwoDimensionalBodyWhenThereIsNoThreeDimensionalOne) {
    Engine::Scene scene;
    Engine::SceneObject& o = scene.CreateObject("flat");
    auto& body = o.AddComponent<Engine::Rigidbody2D>();
    Node& n = o.AddComponent<Node>();
    // The same helper fills the 2D velocity here because the object has no 3D body.
    n.SetVelocity(3, 4);
    EXPECT_EQ(body.velocity, Engine::Vector2(3, 4));
    n.SetGravityScale(0.5f);
    n.SetSimulate(false);
    EXPECT_FLOAT_EQ(body.gravityScale, 0.5f);
    EXPECT_FALSE(body.simulated);
    n.ResetVelocity();
    EXPECT_EQ(n.GetVelocity(), Vector3());
}

TEST(NodePhysics, RigidBodyMoveTweenMovesThroughTheBody) {
    Engine::Tweens::Reset();
    Engine::Scene scene;
    scene.EmplaceSystem<Engine::PhysicsWorld>(scene);
    scene.EmplaceSystem<Engine::TweenSystem>();
    Engine::SceneObject& o = scene.CreateObject("platform");
    o.AddComponent<Engine::BoxCollider>();
    o.AddComponent<Engine::Rigidbody>().SetIsKinematic(true);
    Node& n = o.AddComponent<Node>();
    n.RBMove(Vector3(0, 0, 4), 0.5f, false);
    n.Sequence();
    // 40 frames of 0.02 s make 0.8 s, which leaves slack after the 0.5 s move for the body to
    // arrive.
    for (int i = 0; i < 40; ++i) scene.RunFrame(0.02f);
    EXPECT_NEAR(o.GetTransform().Position().z, 4.0f, 1e-3f);
    Node& bare = scene.CreateObject("bare").AddComponent<Node>();
    // The missing body is reported when the step is added, before any Sequence call.
    EXPECT_THROW(bare.RBMoveX(1.0f, 1.0f, false), std::runtime_error);
}

}  // namespace
