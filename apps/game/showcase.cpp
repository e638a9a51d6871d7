/*
 * Sets up a short drive from game content: look, planned track, meadow, scenery, then the car with
 * its driver, chase camera, HUD and optional simulated player. Build's order carries data forward:
 * ApplyLook leaves the camera that the chase component is added to, the ground, scenery and car
 * are placed from the finished track, and the camera and HUD refer to the driver. The seed feeds
 * both the track plan and the scenery. The ground object keeps a plain pointer to a mesh the
 * Showcase owns, so the Showcase has to outlive it.
 */
#include "apps/game/showcase.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <typeindex>

#include "apps/game/showcase_autoplay.h"
#include "apps/game/showcase_camera.h"
#include "apps/game/showcase_hud.h"
#include "engine/core/kind.h"
#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/core/quaternion.h"
#include "engine/core/scene.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/primitives.h"
#include "engine/render/render_settings.h"
#include "engine/render/renderer.h"
#include "engine/render/shader_globals.h"
#include "engine/resources/resources.h"
#include "engine/resources/text_asset.h"
#include "framework/entities/camera.h"
#include "framework/managers/prefab_template.h"
#include "framework/managers/scenes_manager.h"
#include "framework/serialization/poolable_block.h"
#include "framework/serialization/serialized_block_data.h"

namespace Tolvar {

using namespace Engine;

namespace {

// The look when the scheme file is missing: the meadow's colours.
struct Look {
    Color sky{0.72f, 0.85f, 1.0f, 1};
    Color equator{0.85f, 0.9f, 0.82f, 1};
    Color ground{0.49f, 0.6f, 0.42f, 1};
    Color sun{1.0f, 0.96f, 0.88f, 1};
    float sunIntensity = 1.1f;
    Vector3 sunEuler{50, -30, 0};
    Color fog{0.66f, 0.85f, 0.94f, 1};
    Color road = Color::White();
    Color trees = Color::White();
    Color rocks{0.95f, 0.95f, 0.95f, 1};
    Color background{0.56f, 0.82f, 0.42f, 1};
};

Color ColorOf(const nlohmann::json& j, const char* field) {
    const nlohmann::json& c = j.at(field);
    return {c.at("r").get<float>(), c.at("g").get<float>(), c.at("b").get<float>(), c.value("a", 1.0f)};
}

// A missing scheme file is tolerated with a warning and the built-in look. A file that is there
// but does not parse, or lacks a field, throws with its path, so broken content does not pass for
// the default.
Look LoadLook(const std::string& scheme) {
    Look look;
    const std::string path = "Schemes/Game/" + scheme;
    const auto* text = Resources::Load<TextAsset>(path);
    if (!text) {
        Log::Warning("showcase: no colour scheme ", path, "; using built-in colours");
        return look;
    }
    try {
        const nlohmann::json j = nlohmann::json::parse(text->Text());
        look.sky = ColorOf(j, "skyColor");
        look.equator = ColorOf(j, "equatorColor");
        look.ground = ColorOf(j, "groundColor");
        look.sun = ColorOf(j, "directionalLightColor");
        look.sunIntensity = j.at("directionalIntensity").get<float>();
        const nlohmann::json& d = j.at("lightDirection");
        look.sunEuler = {d.at("x").get<float>(), d.at("y").get<float>(), d.at("z").get<float>()};
        look.fog = ColorOf(j, "fogColor");
        look.road = ColorOf(j, "platformsColor");
        look.trees = ColorOf(j, "treesEnvironmentColor");
        look.rocks = ColorOf(j, "rocksEnvironmentColor");
        look.background = ColorOf(j, "backgroundColor");
    } catch (const nlohmann::json::exception& e) {
        throw std::runtime_error("colour scheme " + path + ": " + e.what());
    }
    return look;
}

// Looks at root components only and compares the exact type, so a template with the block on a
// child or of a derived type does not count.
bool HasBlockTemplate() {
    for (const PrefabTemplate* t : Resources::LoadAll<PrefabTemplate>("Prefabs"))
        for (const TemplateComponent& c : t->Root().components)
            if (c.kind && c.kind->type == std::type_index(typeid(PoolableBlock)))
                return true;
    return false;
}

// An instance of a content template, or an empty object of that name when the template is missing.
SceneObject& FromTemplate(Scene& scene, const char* path, const char* name) {
    if (const auto* t = Resources::Load<PrefabTemplate>(path)) {
        SceneObject& o = t->Instantiate(scene, nullptr, name);
        o.SetActive(true);
        return o;
    }
    return scene.CreateObject(name);
}

// Looks through the children as well, so the component it returns may sit on a child and not on o
// itself. The add covers the empty object FromTemplate makes when its template is missing.
template <class T>
T& Ensure(SceneObject& o) {
    if (T* t = o.GetComponentInChildren<T>())
        return *t;
    return o.AddComponent<T>();
}

// A linear congruential generator whose state wraps at 32 bits. Keeping it apart from the engine's
// shared Random makes the scenery depend on the showcase's own seed and leaves the game's random
// sequence alone.
struct Lcg {
    uint32_t state;
    float Unit() {
        state = state * 1664525u + 1013904223u;
        // The low 8 bits are dropped because they repeat with short periods in such a generator.
        // The next 16 are divided by 65536, so the result runs from 0 to just below 1 (65535 /
        // 65536).
        return static_cast<float>((state >> 8) & 0xFFFF) / 65536.0f;
    }
    float Range(float a, float b) { return a + (b - a) * Unit(); }
};

}  // namespace

bool Showcase::Available() {
    return ShowcaseTrack::ContentPresent() && HasBlockTemplate();
}

void Showcase::ApplyLook(Scene& scene, const std::string& scheme) {
    const Look look = LoadLook(scheme);
    // A little less ambient than the scheme and a full sun: crisp casual shadows.
    RenderSettings::ambientSkyColor = look.sky * 0.8f;
    RenderSettings::ambientEquatorColor = look.equator * 0.8f;
    RenderSettings::ambientGroundColor = look.ground * 0.8f;
    RenderSettings::fog = true;
    RenderSettings::fogMode = FogMode::Linear;
    RenderSettings::fogColor = look.fog;
    RenderSettings::fogStartDistance = 38;
    RenderSettings::fogEndDistance = 120;
    // The far world drops below the horizon: a small planet under a casual track.
    Shader::SetGlobalVector("_WorldBend", {0, -0.0022f, 0, 0});
    // The tint is written to the loaded material itself, so it colours whatever shares that
    // material. One that is missing is passed over.
    const std::pair<const char*, Color> tints[] = {{"Materials/Road", look.road},
                                                   {"Materials/Tree", look.trees},
                                                   {"Materials/Rock", look.rocks},
                                                   {"Materials/Background", look.background}};
    for (const auto& [material, tint] : tints)
        if (auto* m = Resources::Load<Material>(material))
            m->SetMainColor(tint);

    // The boot made the sun and the camera from the content's templates; make them only if not.
    Light* found = nullptr;
    for (Light* l : Light::All())
        if (&l->Object().GetScene() == &scene && l->type == LightType::Directional && !found)
            found = l;
    Light& sun = found ? *found : Ensure<Light>(FromTemplate(scene, "Prefabs/Misc/light.sun", "Sun"));
    sun.GetTransform().SetEulerAngles(look.sunEuler);
    sun.type = LightType::Directional;
    sun.color = look.sun;
    sun.intensity = look.sunIntensity;
    sun.shadows = LightShadows::Soft;
    sun.shadowStrength = 0.75f;

    Entities::Camera* booted = Managers::CameraManager::camera;
    SceneObject& cameraObject =
        booted ? booted->Object() : FromTemplate(scene, "Prefabs/Cameras/camera.main", "Main Camera");
    cameraObject.SetTag("MainCamera");
    camera = &Ensure<Camera>(cameraObject);
    camera->fieldOfView = 52;
    camera->nearClipPlane = 0.3f;
    camera->farClipPlane = 260;
    // The background is the fog colour, not the sky's: the ground is fully fogged at 120, well
    // inside the far plane at 260, and so merges with what lies behind it.
    camera->backgroundColor = look.fog;
}

void Showcase::PlaceGround(Scene& scene) {
    Material* material = Resources::Load<Material>("Materials/Background");
    if (!material || track.Blocks().empty())
        return;
    // A meadow to the horizon just under the slabs, so the world does not end at their edges;
    // fine cells, so the world bend curves it.
    Vector3 low = track.Blocks().front().position, high = low;
    for (const TrackBlock& b : track.Blocks()) {
        low = {std::min(low.x, b.position.x), 0, std::min(low.z, b.position.z)};
        high = {std::max(high.x, b.position.x), 0, std::max(high.z, b.position.z)};
    }
    // The bounds hold block positions only, and the 500 margin covers block lengths and the view
    // beyond. Blocks spanning 40 in x and 300 in z give a square of 800, which reaches 250 past
    // the last position along z, beyond the fog's end at 120.
    const float size = std::max(high.x - low.x, high.z - low.z) + 500.0f;
    ground = std::make_unique<Mesh>();
    ground->SetName("showcase ground");
    Primitives::Plane(*ground, size, size, 120, 120);
    SceneObject& o = scene.CreateObject("Ground");
    o.GetTransform().SetPosition({(low.x + high.x) * 0.5f, -0.56f, (low.z + high.z) * 0.5f});
    o.AddComponent<MeshFilter>().sharedMesh = ground.get();
    MeshRenderer& r = o.AddComponent<MeshRenderer>();
    r.SetSharedMaterial(material);
    r.receiveShadows = true;
    r.shadowCastingMode = ShadowCastingMode::Off;  // it lies under everything
}

// Does nothing when the tree or rock material is missing. Past that check it needs at least one
// track block, since the bounds start from the first. Planting runs in two passes: along the
// blocks, then on a grid around the track.
void Showcase::PlaceScenery(Scene& scene, uint32_t seed) {
    Material* tree = Resources::Load<Material>("Materials/Tree");
    Material* rock = Resources::Load<Material>("Materials/Rock");
    if (!tree || !rock)
        return;
    const char* trees[] = {"Models/scenery%Pine", "Models/scenery%PineTall", "Models/scenery%RoundTree"};
    const char* rocks[] = {"Models/scenery%Rock1", "Models/scenery%Rock2", "Models/scenery%Rock3"};
    const uint32_t groundLayer = Layers::GetMask("Ground");
    Lcg random{seed * 7919u + 17u};
    int placed = 0;
    // A tree or a rock (drawn from the generator in a fixed order), unless it would be on a road.
    auto plant = [&](Vector3 at) {
        // The four draws come before the checks that may refuse the spot, so a refusal uses as
        // many numbers as a success and does not shift later plants.
        const bool isRock = random.Unit() < 0.28f;
        const char* mesh = isRock ? rocks[static_cast<int>(random.Unit() * 3) % 3]
                                  : trees[static_cast<int>(random.Unit() * 3) % 3];
        const float scale = random.Range(0.8f, 1.3f);
        const float spin = random.Range(0.0f, 360.0f);
        // Clear of every road (the track comes back near itself after turns).
        if (track.DistanceToLine(at) < (isRock ? 5.5f : 6.0f))
            return;
        RaycastHit hit;
        hit.point.y = -0.5f;  // the meadow beyond the slabs
        // The ray runs from 20 above the spot to 20 below it and tests the Ground layer alone. On
        // a miss the height preset above serves, which relies on hit being left untouched.
        Physics::Raycast(at + Vector3{0, 20, 0}, {0, -1, 0}, hit, 40, groundLayer);
        Mesh* m = Resources::Load<Mesh>(mesh);
        if (!m)
            return;
        SceneObject& o = scene.CreateObject(isRock ? "Rock" : "Tree");
        o.GetTransform().SetPosition({at.x, hit.point.y, at.z});
        o.GetTransform().SetEulerAngles({0, spin, 0});
        o.GetTransform().SetLocalScale({scale, scale, scale});
        o.AddComponent<MeshFilter>().sharedMesh = m;
        o.AddComponent<MeshRenderer>().SetSharedMaterial(isRock ? rock : tree);
        ++placed;
    };
    // Near the road, along every block.
    Vector3 low = track.Blocks().front().position, high = low;
    for (const TrackBlock& b : track.Blocks()) {
        const float length = std::max(10.0f, b.endDistance - b.startDistance);
        const Quaternion heading = Quaternion::Euler(0, b.yaw, 0);
        for (int i = 0; i < static_cast<int>(length / 1.6f); ++i) {
            const float side = random.Unit() < 0.5f ? -1.0f : 1.0f;
            // A sideways offset and a distance along the block, in the block's own frame; the
            // heading turns them into world directions. Starting at 6.5 clears the 6-unit limit in
            // plant on a straight road, so refusals come from bends and other stretches nearby.
            const Vector3 local{side * random.Range(6.5f, 22.0f), 0, random.Range(0.0f, length)};
            plant(b.position + heading * local);
        }
        low = {std::min(low.x, b.position.x), 0, std::min(low.z, b.position.z)};
        high = {std::max(high.x, b.position.x), 0, std::max(high.z, b.position.z)};
    }
    // Thinner out towards the horizon, wherever the track is not.
    for (float z = low.z - 40; z < high.z + 60; z += 9.0f)
        for (float x = low.x - 60; x < high.x + 60; x += 9.0f) {
            // The jitter of up to 4 breaks up the 9-unit grid yet keeps neighbours at least 1
            // apart.
            const Vector3 at{x + random.Range(-4.0f, 4.0f), 0, z + random.Range(-4.0f, 4.0f)};
            const float d = track.DistanceToLine(at);
            // Leaves out the road's edge and the far distance. From 22 out, where the sideways
            // range of the first pass ends, the chance rises from 0.3 to 0.45.
            if (d > 9.0f && d < 70.0f && random.Unit() < (d < 22.0f ? 0.3f : 0.45f))
                plant(at);
        }
    Log::Info("showcase: ", placed, " trees and rocks beside the road");
}

void Showcase::Build(Scene& scene, const ShowcaseOptions& options) {
    ApplyLook(scene, options.scheme);
    track.Build(ShowcaseTrack::Plan(options.seed, options.middleBlocks));
    PlaceGround(scene);
    PlaceScenery(scene, options.seed);

    car = BuildShowcaseCar(scene, track.StartPosition(), track.StartYaw());
    driver = &car.root->AddComponent<ShowcaseDriver>();
    driver->Setup(car, track);

    ShowcaseChaseCamera& chase = camera->Object().AddComponent<ShowcaseChaseCamera>();
    chase.target = &car.root->GetTransform();
    // Points at the live flag in the driver's status, so the camera can see the finish when it
    // happens; the driver has to outlive the chase camera.
    chase.celebrate = &driver->Status().finished;
    chase.Snap();

    Entities::Canvas* canvas = Managers::CanvasManager::canvas;
    hud = &ShowcaseHud::Create(canvas ? canvas->Object() : FromTemplate(scene, "Prefabs/UI/canvas", "HUD"),
                               *driver);
    if (options.autoplay) {
        autoplay = &car.root->AddComponent<ShowcaseAutoplay>();
        autoplay->driver = driver;
    }

    std::string plan;
    for (const TrackBlock& b : track.Blocks()) {
        const std::string& p = b.piece.path;
        // Keeps what follows the last slash. With no slash rfind returns npos, and npos + 1 wraps
        // to 0, so the whole path is kept.
        plan += (plan.empty() ? "" : " ") + p.substr(p.rfind('/') + 1);
    }
    Log::Info("showcase: track of ", track.Blocks().size(), " blocks, ", static_cast<int>(track.Length()),
              " m (seed ", options.seed, "): ", plan);
    Log::Info("showcase: car ", car.source,
              options.autoplay ? ", autoplay on" : ", hold the pointer to drive");
}

}  // namespace Tolvar
