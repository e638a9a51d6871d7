/*
 * Builds a self-running road scene in code: light and fog settings first, then sun and camera,
 * road, scenery, truck, gems and dust. The truck and the camera carry the same drive component at
 * the same speed, so the view keeps its distance, while the gems watch the truck's transform and
 * switch themselves off as it arrives. Scene objects hold plain pointers to meshes that the
 * DemoScene owns, so it has to outlive them. Build creates the truck before whatever is parented
 * to it or points at it.
 */
#include "apps/game/demo_scene.h"

#include <vector>

#include <cmath>

#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/particle_system.h"
#include "engine/render/primitives.h"
#include "engine/render/render_settings.h"
#include "engine/render/renderer.h"
#include "engine/render/shader_globals.h"

namespace Tolvar {

using namespace Engine;

namespace {

// Moves its object forward at a steady speed (the truck and the camera roll down the road).
class DemoDrive : public Component {
public:
    // Units per second. The truck and the camera both keep this default, which holds them 10 units
    // apart (z 1.5 and -8.5 at the start); changing it for one alone would let them drift apart.
    float speed = 5.0f;
    void Update() override {
        Transform& t = GetTransform();
        // Steps along the fixed z axis, not the object's own forward: the camera is pitched 30
        // degrees down and would otherwise sink into the road.
        t.SetPosition(t.Position() + Vector3{0, 0, speed * Time::DeltaTime()});
    }
};

// Spins a gem in place until the truck reaches it, then it is picked up.
class DemoSpin : public Component {
public:
    float speed = 40.0f;
    const Transform* collector = nullptr;
    void Update() override {
        GetTransform().Rotate({0, speed * Time::DeltaTime(), 0});
        // Compares z alone, which is enough because the road runs straight along z. The 1.5 lead
        // makes the gem at z 10 vanish once the truck has passed z 8.5.
        if (collector && collector->Position().z + 1.5f > GetTransform().Position().z)
            Object().SetActive(false);
    }
};

// Keeps the addresses of the mesh and material, so many objects can share them and both must
// outlive the object.
MeshRenderer& Place(Scene& scene, const char* name, Mesh& mesh, Material& material, Vector3 pos,
                    Vector3 euler = {}, Vector3 scale = {1, 1, 1}) {
    SceneObject& o = scene.CreateObject(name);
    o.GetTransform().SetPosition(pos);
    o.GetTransform().SetEulerAngles(euler);
    o.GetTransform().SetLocalScale(scale);
    o.AddComponent<MeshFilter>().sharedMesh = &mesh;
    MeshRenderer& r = o.AddComponent<MeshRenderer>();
    r.SetSharedMaterial(&material);
    return r;
}

Material& Paint(const char* name, Color c) {
    Material& m = MaterialLibrary::GetOrCreate(name);
    m.SetMainColor(c);
    return m;
}

}  // namespace

// Each mesh has its own heap allocation, so the returned reference stays good when the vector
// grows and moves its pointers.
Mesh& DemoScene::NewMesh() {
    meshes.push_back(std::make_unique<Mesh>());
    return *meshes.back();
}

void DemoScene::Build(Scene& scene) {
    const Color sky{0.55f, 0.78f, 0.95f, 1};
    RenderSettings::ambientSkyColor = {0.52f, 0.60f, 0.72f, 1};
    RenderSettings::ambientEquatorColor = {0.48f, 0.50f, 0.55f, 1};
    RenderSettings::ambientGroundColor = {0.38f, 0.36f, 0.34f, 1};
    RenderSettings::fog = true;
    RenderSettings::fogColor = sky;
    RenderSettings::fogStartDistance = 25;
    RenderSettings::fogEndDistance = 95;
    Shader::SetGlobalVector("_WorldBend", {0, -0.0025f, 0, 0});

    // The demo brings its own camera and sun; any the boot made would draw the scene twice.
    if (Camera* boot = Camera::Main()) boot->Object().SetActive(false);
    // Walks a copy of the list, so switching a light off cannot disturb the loop if it changes the
    // live one. The new sun is created afterwards and so stays on.
    for (Light* light : std::vector<Light*>(Light::All()))
        if (light->type == LightType::Directional) light->Object().SetActive(false);

    SceneObject& sunObject = scene.CreateObject("Sun");
    sunObject.GetTransform().SetEulerAngles({50, -35, 0});
    Light& sun = sunObject.AddComponent<Light>();
    sun.type = LightType::Directional;
    sun.color = {1.0f, 0.96f, 0.88f, 1};
    sun.intensity = 0.75f;
    sun.shadows = LightShadows::Soft;
    sun.shadowStrength = 0.65f;

    SceneObject& camObject = scene.CreateObject("Main Camera");
    camObject.SetTag("MainCamera");
    camObject.GetTransform().SetPosition({0, 8.0f, -8.5f});
    camObject.GetTransform().SetEulerAngles({30, 0, 0});
    camObject.AddComponent<DemoDrive>();
    Camera& camera = camObject.AddComponent<Camera>();
    camera.fieldOfView = 55;
    camera.backgroundColor = sky;
    camera.farClipPlane = 300;

    Material& grass = Paint("Background", {0.50f, 0.74f, 0.45f, 1});
    Material& road = Paint("Road", {0.40f, 0.42f, 0.50f, 1});
    Material& stripe = Paint("Stripe", {0.95f, 0.93f, 0.85f, 1});
    Material& trunk = Paint("Trunk", {0.55f, 0.38f, 0.26f, 1});
    Material& leaves = Paint("Tree", {0.24f, 0.62f, 0.36f, 1});
    Material& rock = Paint("Rock", {0.62f, 0.64f, 0.70f, 1});
    Material& car = Paint("Car", {0.98f, 0.36f, 0.32f, 1});
    Material& glass = Paint("Glass", {0.30f, 0.42f, 0.58f, 1});
    Material& tyre = Paint("Tyre", {0.16f, 0.16f, 0.18f, 1});
    Material& crate = Paint("Cargo", {1.0f, 0.80f, 0.25f, 1});
    Material& gem = Paint("Gem", {0.45f, 0.55f, 1.0f, 1});

    Mesh& ground = NewMesh();
    Primitives::Plane(ground, 200, 400, 10, 20);
    Place(scene, "Ground", ground, grass, {0, -0.05f, 150});
    Mesh& roadMesh = NewMesh();
    // The heights are staggered so that top faces do not share a plane and flicker: road 0.1 +
    // 0.15 = 0.25, stripe 0.12 + 0.16 = 0.28, kerb 0.12 + 0.2 = 0.32. The truck's root sits at
    // 0.25, the road's top.
    Primitives::Box(roadMesh, {6, 0.3f, 4});
    Mesh& kerbMesh = NewMesh();
    Primitives::Box(kerbMesh, {0.5f, 0.4f, 2.0f});
    Material& kerbRed = Paint("KerbRed", {0.92f, 0.30f, 0.28f, 1});
    Material& kerbWhite = Paint("KerbWhite", {0.96f, 0.95f, 0.92f, 1});
    Mesh& stripeMesh = NewMesh();
    Primitives::Box(stripeMesh, {0.35f, 0.32f, 1.6f});
    for (int i = 0; i < 60; ++i) {
        const float z = -8 + i * 4.0f;
        const float x = 0.0f;
        Place(scene, "Road", roadMesh, road, {x, 0.1f, z}).receiveShadows = true;
        if (i % 2 == 0)
            Place(scene, "Stripe", stripeMesh, stripe, {x, 0.12f, z});
        for (int k = 0; k < 2; ++k) {
            const float kz = z - 1.0f + k * 2.0f;
            // i * 2 + k numbers the kerb stones along the road; even ones are white and odd ones
            // red, so the pattern carries on across segment joints.
            Material& paint = (i * 2 + k) % 2 ? kerbRed : kerbWhite;
            Place(scene, "Kerb", kerbMesh, paint, {x - 3.2f, 0.12f, kz});
            Place(scene, "Kerb", kerbMesh, paint, {x + 3.2f, 0.12f, kz});
        }
    }

    Mesh& trunkMesh = NewMesh();
    Primitives::Cone(trunkMesh, 0.25f, 0.2f, 1.2f, 6);
    Mesh& crownMesh = NewMesh();
    Primitives::Cone(crownMesh, 1.3f, 0.0f, 2.8f, 7);
    Mesh& rockMesh = NewMesh();
    Primitives::Sphere(rockMesh, 1.0f, 6, 4);
    // A fixed seed keeps the scenery the same from run to run. It resets the shared generator, and
    // an extra draw added in the loops below would move whatever is placed after it.
    Random::InitState(7);
    for (int i = 0; i < 70; ++i) {
        const float side = i % 2 ? 1.0f : -1.0f;
        const float z = -6 + i * 3.3f + Random::Range(-1.0f, 1.0f);
        const float x = side * Random::Range(6.0f, 22.0f);
        if (i % 5 == 3) {
            const float s = Random::Range(0.7f, 1.6f);
            Place(scene, "Rock", rockMesh, rock, {x, 0.3f * s, z}, {0, Random::Range(0.0f, 360.0f), 0},
                  {s * 1.3f, s * 0.8f, s});
            continue;
        }
        const float s = Random::Range(0.8f, 1.4f);
        Place(scene, "Trunk", trunkMesh, trunk, {x, 0, z}, {}, {s, s, s});
        // The crown starts at 1.1 of the trunk's 1.2 height, both scaled by s, so they overlap. A
        // seven-sided cone repeats after 51.4 degrees, so a turn of up to 60 already covers its
        // distinct looks.
        Place(scene, "Tree", crownMesh, leaves, {x, 1.1f * s, z}, {0, Random::Range(0.0f, 60.0f), 0},
              {s, s, s});
    }

    // Bushes close to the road.
    Mesh& bushMesh = NewMesh();
    Primitives::Sphere(bushMesh, 0.8f, 7, 4);
    Material& bush = Paint("Bush", {0.36f, 0.70f, 0.36f, 1});
    for (int i = 0; i < 50; ++i) {
        const float side = i % 2 ? 1.0f : -1.0f;
        const float z = -6 + i * 4.6f + Random::Range(-1.5f, 1.5f);
        const float s = Random::Range(0.6f, 1.2f);
        Place(scene, "Bush", bushMesh, bush, {side * Random::Range(4.3f, 6.0f), 0.2f * s, z},
              {0, Random::Range(0.0f, 360.0f), 0}, {s * 1.2f, s * 0.8f, s});
    }

    // A little truck with its cargo, rolling down the road.
    SceneObject& truck = scene.CreateObject("Car");
    truck.AddComponent<DemoDrive>();
    truck.GetTransform().SetPosition({0.0f, 0.25f, 1.5f});
    // Parents a box to the truck so it rides along without a drive component of its own. The local
    // position is set after parenting because it is measured from the truck's root.
    auto part = [&](const char* name, Vector3 size, Material& m, Vector3 local) {
        Mesh& mesh = NewMesh();
        Primitives::Box(mesh, size);
        MeshRenderer& r = Place(scene, name, mesh, m, {});
        r.GetTransform().SetParent(&truck.GetTransform(), false);
        r.GetTransform().SetLocalPosition(local);
    };
    part("Chassis", {1.8f, 0.5f, 3.6f}, car, {0, 0.55f, 0});
    part("Cabin", {1.6f, 0.8f, 1.2f}, car, {0, 1.2f, 0.9f});
    part("Windshield", {1.5f, 0.5f, 0.05f}, glass, {0, 1.3f, 1.52f});
    for (int i = 0; i < 4; ++i) {
        Mesh& wheel = NewMesh();
        Primitives::Cone(wheel, 0.42f, 0.42f, 0.3f, 10);
        MeshRenderer& r = Place(scene, "Wheel", wheel, tyre, {});
        r.GetTransform().SetParent(&truck.GetTransform(), false);
        r.GetTransform().SetLocalPosition({i % 2 ? 1.05f : -0.75f, 0.15f, i < 2 ? 1.2f : -1.2f});
        r.GetTransform().SetLocalEulerAngles({0, 0, i % 2 ? 90.0f : -90.0f});
    }
    Mesh& crateMesh = NewMesh();
    Primitives::Box(crateMesh, {0.55f, 0.55f, 0.55f});
    for (int i = 0; i < 6; ++i) {
        MeshRenderer& r = Place(scene, "Cargo", crateMesh, crate, {});
        r.GetTransform().SetParent(&truck.GetTransform(), false);
        // i % 2 picks the side, i / 2 % 2 the row and i / 4 the layer: crates 0 to 3 form the
        // lower layer, and crate 5 lands at x 0.3, height 1.66, z -0.4.
        r.GetTransform().SetLocalPosition(
            {(i % 2) * 0.6f - 0.3f, 1.1f + (i / 4) * 0.56f, -0.4f - (i / 2 % 2) * 0.62f});
        r.GetTransform().SetLocalEulerAngles({0, i * 13.0f, 0});
    }

    // Floating gems along the road, picked up as the truck reaches them.
    Mesh& gemMesh = NewMesh();
    Primitives::Sphere(gemMesh, 0.45f, 4, 2);
    for (int i = 0; i < 8; ++i) {
        const float z = 10 + i * 6.0f;
        MeshRenderer& r = Place(scene, "Gem", gemMesh, gem, {0.0f, 1.2f, z}, {0, 0, 0}, {1, 1.5f, 1});
        DemoSpin& spin = r.Object().AddComponent<DemoSpin>();
        spin.speed = 60.0f + i * 5.0f;
        spin.collector = &truck.GetTransform();
    }

    // Dust behind the truck.
    SceneObject& dust = scene.CreateObject("Dust");
    dust.GetTransform().SetParent(&truck.GetTransform(), false);
    dust.GetTransform().SetLocalPosition({0, 0.3f, -1.9f});
    dust.GetTransform().SetLocalEulerAngles({-160, 0, 0});
    ParticleSystem& ps = dust.AddComponent<ParticleSystem>();
    ps.startColor = {0.95f, 0.9f, 0.8f, 0.45f};
    ps.endColor = {1, 1, 1, 0};
    ps.startSize = 0.35f;
    ps.endSizeMultiplier = 2.5f;
    ps.startSpeed = 1.5f;
    ps.startLifetime = 1.2f;
    ps.rateOverTime = 14;
    // World space leaves puffs where they were born while the truck drives on; local space would
    // drag them along. At 14 a second living 1.2 seconds, about 17 exist at once.
    ps.simulationSpace = ParticleSimulationSpace::World;
    ps.useAutoRandomSeed = false;
    dust.AddComponent<ParticleSystemRenderer>();
}

}  // namespace Tolvar
