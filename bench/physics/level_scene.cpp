/*
 * Builds a straight road with cars, cargo, boost triggers and scenery out of engine components,
 * then drives it with inputs computed only from the frame number and each car's own motion. The
 * constructor does all the creation and lets the bodies settle. Each Frame() call then sets
 * velocity, steering, torque and forces before advancing the scene by one fixed step. Snapshot()
 * reads the bodies in creation order, so two scenes built with equal arguments and stepped equally
 * often can be compared value by value.
 */
#include "level_scene.h"

#include <cmath>
#include <string>

#include "engine/core/layers.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/primitive_colliders.h"

namespace PhysicsBench {

using namespace Engine;

namespace {
// A road slab 10 m wide and 20 m long as a grid of triangles, optionally rising along its length.
std::unique_ptr<Mesh> RoadMesh(float rise) {
    // Produces 5 x 11 = 55 vertices and 80 triangles, with x from -5 to 5 and z from 0 to 20.
    // Height grows linearly with z and reaches `rise` at the far end.
    auto m = std::make_unique<Mesh>();
    const int cols = 4, rows = 10;
    for (int r = 0; r <= rows; ++r)
        for (int c = 0; c <= cols; ++c) {
            // The float factor comes first, so r / rows is never an integer division: row 3 gives
            // z = 6.
            const float z = 20.0f * r / rows;
            m->vertices.push_back({-5.0f + 10.0f * c / cols, rise * z / 20.0f, z});
        }
    std::vector<uint32_t> tris;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            // Splits each cell into two triangles with the same winding. For r = 1, c = 2 the
            // index i is 7, giving 7, 12, 8 and 8, 12, 13, where 12 and 13 lie one row further
            // along.
            const uint32_t i = static_cast<uint32_t>(r * (cols + 1) + c);
            tris.insert(tris.end(), {i, i + cols + 1, i + 1, i + 1, i + cols + 1, i + cols + 2});
        }
    m->subMeshes.push_back(tris);
    m->RecalculateBounds();
    return m;
}

// Creates the body, a trigger box on a child object and four wheels, and appends the wheels to
// `wheels` in mount order.
Rigidbody& MakeCar(Scene& s, Vector3 at, std::vector<WheelCollider*>& wheels) {
    SceneObject& root = s.CreateObject("car");
    root.SetLayer(Layers::NameToLayer("Character"));
    root.GetTransform().SetPosition(at);
    BoxCollider& box = root.AddComponent<BoxCollider>();
    box.SetSize({1.8f, 0.5f, 4.0f});
    box.SetCenter({0, 0.35f, 0});
    SceneObject& sensor = s.CreateObject("sensor", &root.GetTransform());
    BoxCollider& trigger = sensor.AddComponent<BoxCollider>();
    trigger.SetSize({2, 1, 4.2f});
    trigger.SetIsTrigger(true);
    Rigidbody& rb = root.AddComponent<Rigidbody>();
    rb.SetMass(1000);
    // The two mounts at z = 1.4 must stay first: Frame() steers wheels 0 and 1 as the front pair.
    const Vector3 mounts[4] = {{-0.85f, 0, 1.4f}, {0.85f, 0, 1.4f}, {-0.85f, 0, -1.4f}, {0.85f, 0, -1.4f}};
    for (const Vector3& m : mounts) {
        SceneObject& w = s.CreateObject("wheel", &root.GetTransform());
        w.GetTransform().SetLocalPosition(m);
        WheelCollider& wc = w.AddComponent<WheelCollider>();
        wc.SetRadius(0.35f);
        wc.SetSuspensionDistance(0.2f);
        wheels.push_back(&wc);
    }
    return rb;
}
}  // namespace

LevelScene::LevelScene(int blocks, int cargo, int bots, int scenery) {
    scene = std::make_unique<Scene>();
    world = &scene->EmplaceSystem<PhysicsWorld>(*scene);
    // Two separate but identical flat meshes, laid alternately, so each is shared by half of the
    // blocks. The colliders take raw pointers, while the meshes stay owned by this vector.
    meshes.push_back(RoadMesh(0.0f));
    meshes.push_back(RoadMesh(0.0f));
    const int road = Layers::NameToLayer("Road");
    for (int i = 0; i < blocks; ++i) {
        SceneObject& b = scene->CreateObject("block" + std::to_string(i));
        b.SetLayer(road);
        // The mesh starts at its object's origin, so block i covers z from -10 + 20i to 10 + 20i,
        // and the player's car at z = 0 stands in the middle of block 0.
        b.GetTransform().SetPosition({0, 0, -10.0f + 20.0f * i});
        b.AddComponent<MeshCollider>().SetSharedMesh(meshes[static_cast<size_t>(i % 2)].get());
        // Blocks 2, 7, 12 and so on carry a trigger halfway along; 30 blocks give six of them.
        if (i % 5 == 2) {
            SceneObject& pad = scene->CreateObject("boost", &b.GetTransform());
            pad.SetLayer(Layers::NameToLayer("Boost"));
            pad.GetTransform().SetLocalPosition({0, 0.5f, 10});
            BoxCollider& t = pad.AddComponent<BoxCollider>();
            t.SetSize({10, 1, 2});
            t.SetIsTrigger(true);
        }
    }
    // Scenery along both sides, out of the cars' way: it only ever sits in the broadphase.
    for (int i = 0; i < scenery; ++i) {
        SceneObject& s = scene->CreateObject("scenery");
        // Odd pieces go to +x and even ones to -x, 8 to 26 m from the centre line, while the road
        // ends at 5 m. Piece 9 lands at x = 14.
        const float side = (i % 2 ? 1.0f : -1.0f) * (8.0f + static_cast<float>(i % 7) * 3.0f);
        s.GetTransform().SetPosition({side, 1.0f, -10.0f + 20.0f * blocks * static_cast<float>(i) / scenery});
        if (i % 3 == 0)
            s.AddComponent<SphereCollider>().SetRadius(0.9f);
        else
            s.AddComponent<CapsuleCollider>().SetHeight(2.0f);
    }
    // Sized before any car is made, so that wheels[c] belongs to cars[c]: index 0 is the player, 1
    // + i is bot i.
    wheels.resize(static_cast<size_t>(1 + bots));
    cars.push_back(&MakeCar(*scene, {0, 0.6f, 0}, wheels[0]));
    for (int i = 0; i < bots; ++i)
        cars.push_back(&MakeCar(*scene, {i % 2 ? 3.0f : -3.0f, 0.6f, 20.0f + 15.0f * i},
                                wheels[static_cast<size_t>(1 + i)]));
    // Cargo rides on the player's car.
    for (int i = 0; i < cargo; ++i) {
        SceneObject& c = scene->CreateObject("cargo");
        // The integer divisions are intended: four columns, two rows and then a new layer every
        // eight boxes. Box 13 is column 1, row 1, layer 1, at (-0.2, 1.36, -0.7). Layers are 0.36
        // m apart for boxes 0.35 m high.
        c.GetTransform().SetPosition(
            {-0.6f + 0.4f * (i % 4), 1.0f + 0.36f * (i / 8), -1.2f + 0.5f * ((i / 4) % 2)});
        c.AddComponent<BoxCollider>().SetSize({0.35f, 0.35f, 0.35f});
        Rigidbody& rb = c.AddComponent<Rigidbody>();
        rb.SetMass(5);
        dynamics.push_back(&rb);
    }
    // The cars follow the cargo here, and Snapshot() keeps that order.
    for (Rigidbody* car : cars) dynamics.push_back(car);
    // Settle.
    for (int i = 0; i < 20; ++i) scene->RunFrame(0.02f);
}

void LevelScene::Frame() {
    // Counts driven frames only; the settling frames in the constructor call RunFrame() directly
    // and leave it at 0.
    ++frame;
    for (size_t c = 0; c < cars.size(); ++c) {
        Rigidbody& rb = *cars[c];
        // The game's own arithmetic: velocity steps up to a cap, steering follows a slow wave.
        const float speed = Vector3::Dot(rb.Velocity(), rb.GetTransform().Forward());
        // The cap is 12 m/s for the player, 14 and 16 for the next two cars. Each step adds 0.2
        // m/s, which is 10 m/s² at 0.02 s per frame.
        if (speed < 12.0f + 2.0f * c)
            rb.SetVelocity(rb.Velocity() + rb.GetTransform().Forward() * 0.2f);
        // Swings 6 degrees either way with a period of about 314 frames; adding c shifts the phase
        // so that the cars do not steer in unison.
        const float steer = 6.0f * std::sin(0.02f * frame + c);
        for (size_t w = 0; w < 2; ++w) wheels[c][w]->SetSteerAngle(steer);
        for (WheelCollider* w : wheels[c]) w->SetMotorTorque(0.0001f);
        // The centre of mass switches height every 30 frames, so it changes repeatedly during a
        // run instead of being set once.
        rb.SetCenterOfMass({0, frame % 60 < 30 ? 0.1f : 0.15f, 0});
        rb.AddForce(Vector3::Down() * (3.0f * rb.Velocity().Magnitude()));
    }
    scene->RunFrame(0.02f);
}

std::vector<float> LevelScene::Snapshot() const {
    std::vector<float> out;
    for (const Rigidbody* rb : dynamics) {
        const Vector3 p = rb->Position();
        out.insert(out.end(), {p.x, p.y, p.z});
    }
    return out;
}

}  // namespace PhysicsBench
