/*
 * Builds a repeatable level and moves it one frame at a time. The track comes first and leaves
 * behind a path of points and headings; scenery, coins, cars and camera are all placed by looking
 * up a distance along that path and an offset to its side. Meshes and materials belong to the
 * LevelLikeScene, while the scene's components only point at them, so they must outlive the scene.
 * Each frame advances the cars' distances, poses everything from the path and then lets the scene
 * run its own frame.
 */
#include "bench/frame/level_like_scene.h"

#include <algorithm>
#include <cmath>

#include "engine/core/mathf.h"
#include "engine/core/scene_object.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/particle_system.h"
#include "engine/render/primitives.h"
#include "engine/render/render_settings.h"
#include "engine/render/renderer.h"
#include "engine/render/shader_globals.h"
#include "engine/runtime/runtime.h"

namespace FrameBench {

using namespace Engine;

namespace {

// Must stay a whole number: BuildTrack lays one path point per metre of it, and PointAt relies on
// neighbouring points being one metre apart.
constexpr float BlockLength = 20.0f;

// Our own generator, so the scene is the same whoever else draws random numbers.
struct Lcg {
    uint32_t state;
    float Unit() {
        // The unsigned product wraps at 32 bits, which is part of the generator.
        state = state * 1664525u + 1013904223u;
        // Uses bits 8 to 23, so the result is a multiple of 1/65536 from 0 up to 65535/65536 and
        // never reaches 1. Callers that turn it into an array index depend on that.
        return static_cast<float>((state >> 8) & 0xFFFF) / 65536.0f;
    }
    float Range(float a, float b) { return a + (b - a) * Unit(); }
};

// Appends `part` placed by `m` into sub-mesh `slot` of `out` (sub-meshes created as needed).
void Merge(Mesh& out, const Mesh& part, const Matrix4x4& m, size_t slot) {
    Mesh placed;
    placed.CombineMeshes({{&part, m, -1}}, true);
    // Taken before the vertices are appended: if out already holds 24, the part's index 0 has to
    // become 24.
    const uint32_t base = static_cast<uint32_t>(out.vertices.size());
    out.vertices.insert(out.vertices.end(), placed.vertices.begin(), placed.vertices.end());
    out.normals.insert(out.normals.end(), placed.normals.begin(), placed.normals.end());
    out.uv.insert(out.uv.end(), placed.uv.begin(), placed.uv.end());
    out.colors.insert(out.colors.end(), placed.colors.begin(), placed.colors.end());
    // A slot past the end also creates the empty sub-meshes before it, so slot numbers keep
    // matching the material order.
    if (out.subMeshes.size() <= slot)
        out.subMeshes.resize(slot + 1);
    for (uint32_t i : placed.subMeshes[0]) out.subMeshes[slot].push_back(base + i);
    out.RecalculateBounds();
    out.MarkChanged();
}

// The components keep plain pointers to the mesh and material, so both must live longer than the
// object. Without a parent the object stays at the scene's root.
SceneObject& Renderable(Scene& scene, const char* name, Mesh& mesh, Material& material, Transform* parent) {
    SceneObject& o = scene.CreateObject(name);
    if (parent)
        o.GetTransform().SetParent(parent, false);
    o.AddComponent<MeshFilter>().sharedMesh = &mesh;
    o.AddComponent<MeshRenderer>().SetSharedMaterial(&material);
    return o;
}

}  // namespace

LevelLikeScene::LevelLikeScene(const LevelLikeOptions& options) : scene(std::make_unique<Scene>()) {
    RegisterEngineModules();
    AddEngineSystems(*scene);
    // Fog and world bend are global settings, not part of the scene object, so building another
    // level in the same process sets them again for both.
    RenderSettings::Reset();
    RenderSettings::fog = true;
    RenderSettings::fogColor = {0.72f, 0.85f, 0.95f, 1};
    RenderSettings::fogStartDistance = 40;
    RenderSettings::fogEndDistance = 160;
    Shader::SetGlobalVector("_WorldBend", {0, -0.0015f, 0, 0});

    SceneObject& cam = scene->CreateObject("Camera");
    cam.SetTag("MainCamera");
    Camera& c = cam.AddComponent<Camera>();
    c.farClipPlane = 300;
    c.backgroundColor = {0.55f, 0.78f, 0.95f, 1};
    camera = &cam.GetTransform();
    SceneObject& sun = scene->CreateObject("Sun");
    sun.GetTransform().SetEulerAngles({50, 30, 0});
    Light& light = sun.AddComponent<Light>();
    light.type = LightType::Directional;
    light.shadows = LightShadows::Soft;

    // The order matters: BuildTrack fills the path and trackLength that the other two read, and
    // BuildCars adds the cars[0] that Frame needs.
    BuildTrack(options.blocks);
    BuildScenery(options.scenery);
    BuildCars(options);
    // A step of zero puts the cars, coins and camera in place without advancing them, so the scene
    // is posed before the first real frame.
    Frame(0);
}

// The reset has to be explicit. Members are destroyed in reverse order of declaration, and scene
// is declared first, so by default it would go after the meshes and materials.
LevelLikeScene::~LevelLikeScene() {
    scene.reset();  // components go before the meshes and materials they point at
}

Mesh& LevelLikeScene::NewMesh() {
    // Each mesh has its own heap allocation, so references handed out earlier stay valid when the
    // vector grows. NewMaterial relies on the same thing.
    meshes.push_back(std::make_unique<Mesh>());
    return *meshes.back();
}

Material& LevelLikeScene::NewMaterial(Color c) {
    materials.push_back(std::make_unique<Material>("Lit"));
    materials.back()->SetMainColor(c);
    return *materials.back();
}

void LevelLikeScene::BuildTrack(int blocks) {
    Lcg random{7};
    Material& road = NewMaterial({0.42f, 0.44f, 0.5f, 1});
    Material& ground = NewMaterial({0.45f, 0.8f, 0.35f, 1});
    Material& props = NewMaterial(Color::White());
    Mesh slab, kerb, field, bollard;
    Primitives::Box(slab, {8, 0.3f, BlockLength});
    Primitives::Box(kerb, {0.5f, 0.4f, BlockLength}, {0.9f, 0.2f, 0.2f, 1});
    Primitives::Box(field, {60, 0.2f, BlockLength});
    Primitives::Cone(bollard, 0.15f, 0.15f, 0.9f, 6, {1, 0.85f, 0.2f, 1});
    // Three kinds of block, each one merged mesh: road and kerbs, ground, props (one sub-mesh each).
    Mesh* kinds[3];
    for (int k = 0; k < 3; ++k) {
        Mesh& m = NewMesh();
        // Shifting by half the length makes a block run forward from its own origin, which lets
        // the next block start at position plus one BlockLength.
        Merge(m, slab, Matrix4x4::Translate({0, -0.15f, BlockLength / 2}), 0);
        for (float x : {-4.25f, 4.25f}) Merge(m, kerb, Matrix4x4::Translate({x, 0.05f, BlockLength / 2}), 0);
        Merge(m, field, Matrix4x4::Translate({0, -0.4f, BlockLength / 2}), 1);
        // The kinds differ in bollards: 1, 3 or 5 pairs for k = 0, 1 and 2. The last pair sits at
        // 2 + 4 * 3 = 14 m, inside the 20 m block.
        for (int b = 0; b <= k * 2; ++b)
            for (float x : {-5.0f, 5.0f})
                Merge(m, bollard, Matrix4x4::Translate({x, -0.3f, 2.0f + b * 3.0f}), 2);
        kinds[k] = &m;
    }
    // The collider mesh is the road slab alone, shared by all blocks, so kerbs, ground and
    // bollards have no collision.
    Mesh& surface = NewMesh();
    Merge(surface, slab, Matrix4x4::Translate({0, -0.15f, BlockLength / 2}), 0);

    Vector3 position;
    float yaw = 0;
    for (int i = 0; i < blocks; ++i) {
        SceneObject& o = Renderable(*scene, "Block", *kinds[i % 3], road, nullptr);
        // Replaces the single material set by Renderable. The order must match the sub-mesh slots
        // used above: 0 road and kerbs, 1 ground, 2 props.
        o.GetComponent<MeshRenderer>()->sharedMaterials = {&road, &ground, &props};
        o.GetTransform().SetPositionAndRotation(position, Quaternion::Euler(0, yaw, 0));
        o.AddComponent<MeshCollider>().SetSharedMesh(&surface);
        const Vector3 forward = Quaternion::Euler(0, yaw, 0) * Vector3::Forward();
        // Adds 20 points, at 0 to 19 m. The point at 20 m is the next block's first one, so adding
        // it here would put it in the path twice.
        for (int m = 0; m < static_cast<int>(BlockLength); ++m) {
            pathPoints.push_back(position + forward * static_cast<float>(m));
            pathYaw.push_back(yaw);
        }
        position = position + forward * BlockLength;
        // The heading is left alone after the first block, so the first two blocks are in line,
        // and after the last, so the closing point keeps that block's heading. In between, roughly
        // 30% of the steps turn left by 15 degrees, 30% turn right and the rest go straight.
        if (i > 0 && i + 1 < blocks) {
            const float roll = random.Unit();
            yaw += roll < 0.3f ? -15.0f : (roll > 0.7f ? 15.0f : 0.0f);
        }
    }
    // Closes the path at the end of the last block. With 16 blocks there are 321 points and
    // trackLength is 320.
    pathPoints.push_back(position);
    pathYaw.push_back(yaw);
    trackLength = static_cast<float>(pathPoints.size() - 1);
}

void LevelLikeScene::BuildScenery(int count) {
    // A generator separate from the track's, so a change in how many numbers BuildTrack draws does
    // not shift the choices made here.
    Lcg random{11};
    Material& tree = NewMaterial(Color::White());
    Material& rock = NewMaterial(Color::White());
    Mesh* trees[3];
    Mesh* rocks[3];
    for (int k = 0; k < 3; ++k) {
        // A trunk and three stacked crowns, like the game's low-poly pines.
        Mesh trunk, crown;
        Primitives::Cone(trunk, 0.2f, 0.18f, 1.0f + 0.2f * k, 9, {0.48f, 0.32f, 0.19f, 1});
        Primitives::Cone(crown, 1.3f + 0.1f * k, 0, 2.2f + 0.4f * k, 9, {0.25f, 0.6f - 0.05f * k, 0.29f, 1});
        std::vector<Mesh::CombineInstance> parts{{&trunk, Matrix4x4::Identity(), -1}};
        for (int tier = 0; tier < 3; ++tier) {
            // The tiers have scales 1, 0.78 and 0.56 at heights 0.8, 1.9 and 3.0, so the crowns
            // overlap and narrow upwards.
            const float s = 1.0f - 0.22f * tier;
            parts.push_back(
                {&crown, Matrix4x4::TRS({0, 0.8f + 1.1f * tier, 0}, Quaternion::Identity(), {s, s, s}), -1});
        }
        Mesh& t = NewMesh();
        // The parts only point at trunk and crown, so this must happen while both are still in
        // scope.
        t.CombineMeshes(parts);
        trees[k] = &t;
        Mesh& r = NewMesh();
        Primitives::Sphere(r, 0.7f + 0.4f * k, 10, 8, {0.6f, 0.6f, 0.64f, 1});
        rocks[k] = &r;
    }
    for (int i = 0; i < count; ++i) {
        const bool isRock = random.Unit() < 0.35f;
        // Truncation gives an index from 0 to 2: a draw of 0.7 becomes 2.1 and picks number 2.
        Mesh& mesh = isRock ? *rocks[static_cast<int>(random.Unit() * 3) % 3]
                            : *trees[static_cast<int>(random.Unit() * 3) % 3];
        const float along = random.Range(0, trackLength);
        // At least 7 m from the centre line, beyond the kerbs and the bollards at 5 m. The second
        // draw chooses the side of the road.
        const float side = random.Range(7, 45) * (random.Unit() < 0.5f ? -1.0f : 1.0f);
        float yaw = 0;
        const Vector3 p = PointAt(along, side, yaw);
        SceneObject& o = Renderable(*scene, isRock ? "Rock" : "Tree", mesh, isRock ? rock : tree, nullptr);
        const float scale = random.Range(0.8f, 1.3f);
        o.GetTransform().SetPositionAndRotation(p, Quaternion::Euler(0, random.Range(0, 360), 0));
        o.GetTransform().SetLocalScale({scale, scale, scale});
    }
}

void LevelLikeScene::BuildCars(const LevelLikeOptions& options) {
    Material& coinColor = NewMaterial({1, 0.8f, 0.15f, 1});
    Mesh& coin = NewMesh();
    Primitives::Cone(coin, 0.45f, 0.45f, 0.12f, 12);
    for (int i = 0; i < options.coins; ++i) {
        float yaw = 0;
        // Spreads the coins evenly and keeps the first and last 10 m clear. On a 320 m track 40
        // coins are 7.5 m apart, from 10 m to 302.5 m. The offset below cycles through -2, 0 and 2
        // m.
        const float along =
            10.0f + (trackLength - 20.0f) * static_cast<float>(i) / std::max(1, options.coins);
        SceneObject& o = Renderable(*scene, "Coin", coin, coinColor, nullptr);
        o.GetTransform().SetPosition(PointAt(along, (i % 3 - 1) * 2.0f, yaw) + Vector3{0, 1, 0});
        coins.push_back(&o.GetTransform());
    }

    Mesh& body = NewMesh();
    Primitives::Box(body, {2, 0.8f, 4});
    Mesh& cabin = NewMesh();
    Primitives::Box(cabin, {1.8f, 0.7f, 1.8f}, {0.85f, 0.95f, 1, 1});
    Mesh& wheel = NewMesh();
    {
        Mesh w;
        Primitives::Cone(w, 0.4f, 0.4f, 0.3f, 12, {0.15f, 0.15f, 0.15f, 1});
        // The turn about z lays the cone's axis along x like an axle, and the shift is half the
        // 0.3 width. Baking both into the mesh means a wheel object needs only a position.
        wheel.CombineMeshes(
            {{&w, Matrix4x4::TRS({0.15f, 0, 0}, Quaternion::Euler(0, 0, 90), Vector3::One()), -1}});
    }
    Mesh& crate = NewMesh();
    Primitives::Box(crate, {0.38f, 0.38f, 0.38f}, {0.9f, 0.7f, 0.3f, 1});
    Material& cargoColor = NewMaterial(Color::White());
    // Runs once more than there are bots: index 0 is the player, so cars[0] exists even with no
    // bots.
    for (int c = 0; c <= options.bots; ++c) {
        Material& paint = NewMaterial(c == 0 ? Color{0.95f, 0.35f, 0.3f, 1} : Color{0.3f, 0.5f, 0.95f, 1});
        SceneObject& root = scene->CreateObject(c == 0 ? "Car" : "Bot");
        Transform* t = &root.GetTransform();
        Renderable(*scene, "Body", body, paint, t).GetTransform().SetLocalPosition({0, 0.8f, 0});
        Renderable(*scene, "Cabin", cabin, paint, t).GetTransform().SetLocalPosition({0, 1.5f, 0.3f});
        for (int w = 0; w < 4; ++w) {
            SceneObject& wo = Renderable(*scene, "Wheel", wheel, paint, t);
            // Odd wheels are on the right and even ones on the left; the first two are at the
            // front.
            wo.GetTransform().SetLocalPosition({w % 2 ? 1.0f : -1.0f, 0.4f, w < 2 ? 1.3f : -1.3f});
        }
        if (c == 0) {
            // Stacks the crates in layers of 4 by 4. Crate 18 is in column 2, row 0 of the second
            // layer, at x 0.2, y 1.85, z -1.9.
            for (int i = 0; i < options.cargo; ++i)
                Renderable(*scene, "Cargo", crate, cargoColor, t)
                    .GetTransform()
                    .SetLocalPosition(
                        {-0.6f + 0.4f * (i % 4), 1.45f + 0.4f * (i / 16), -1.9f + 0.4f * (i / 4 % 4)});
            SceneObject& dust = scene->CreateObject("Dust");
            dust.GetTransform().SetParent(t, false);
            dust.GetTransform().SetLocalPosition({0, 0.2f, -2.2f});
            ParticleSystem& ps = dust.AddComponent<ParticleSystem>();
            ps.rateOverTime = 30;
            ps.startLifetime = 1.0f;
            ps.startSpeed = 1.0f;
            ps.startSize = 0.6f;
            ps.startColor = {0.8f, 0.75f, 0.7f, 0.5f};
            // In world space the dust already emitted stays where it was while the car drives on;
            // in local space it would be carried along.
            ps.simulationSpace = ParticleSimulationSpace::World;
            ps.randomSeed = 3;
            // The automatic seed must be off for the fixed one to count, which keeps the dust the
            // same from run to run.
            ps.useAutoRandomSeed = false;
            dust.AddComponent<ParticleSystemRenderer>();
        }
        // Bots start ahead but are slower: the first is at 42 m doing 12.5 m/s, the second at 54 m
        // doing 11, the player at 30 m doing 14. The player draws level with both after 8 seconds,
        // and the side offsets of 2.2 m keep them apart.
        cars.push_back({t, 30.0f + 12.0f * c, 14.0f - 1.5f * c, c == 0 ? 0.0f : (c % 2 ? 2.2f : -2.2f)});
    }
}

// Turns a distance along the track into a world position, with a positive side to the right, and
// writes the heading to yaw. The heading is that of the segment and is not blended, so it jumps at
// a bend. Needs a track of at least one block.
Vector3 LevelLikeScene::PointAt(float distance, float side, float& yaw) const {
    // Wraps in both directions: on a 320 m track 325 becomes 5 and -3 becomes 317.
    const float d = Mathf::Repeat(distance, trackLength);
    // Keeps i + 1 inside the path. Should rounding leave d at exactly 320, i is held at 319 and t
    // becomes 1, which is the end point.
    const size_t i = std::min(static_cast<size_t>(d), pathPoints.size() - 2);
    const float t = d - static_cast<float>(i);
    yaw = pathYaw[i];
    const Vector3 right = Quaternion::Euler(0, yaw, 0) * Vector3::Right();
    return pathPoints[i] + (pathPoints[i + 1] - pathPoints[i]) * t + right * side;
}

void LevelLikeScene::Frame(float dt) {
    time += dt;
    for (Mover& m : cars) {
        // The distance is never wrapped here; PointAt does that, so a car passing the end
        // reappears at the start.
        m.distance += m.speed * dt;
        float yaw = 0;
        const Vector3 p = PointAt(m.distance, m.side, yaw);
        m.transform->SetPositionAndRotation(p, Quaternion::Euler(0, yaw, 0));
    }
    // 180 degrees a second, a full turn in two seconds. It is computed once because all the coins
    // share it.
    const Quaternion spin = Quaternion::Euler(90, time * 180.0f, 0);
    for (Transform* c : coins) c->SetLocalRotation(spin);
    float yaw = 0;
    const Vector3 car = PointAt(cars[0].distance, 0, yaw);
    // This call overwrites yaw, so the look-ahead offset below uses the heading 8 m behind the
    // car, and the view swings into a bend after the car has entered it.
    const Vector3 behind = PointAt(cars[0].distance - 8.0f, 0, yaw);
    camera->SetPosition(behind + Vector3{0, 4.5f, 0});
    camera->LookAt(car + Quaternion::Euler(0, yaw, 0) * Vector3{0, 1, 6});
    // Runs last, so components see this frame's car and camera positions and not those of the
    // frame before.
    scene->RunFrame(dt);
}

}  // namespace FrameBench
