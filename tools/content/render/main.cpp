// tolvar_content_render <resource folder> <scheme name> <out.png>: a short track of the built
// pieces (road, ground, scenery, car, factory) lit by a colour scheme and drawn offscreen by the
// engine's renderer, to look at the content the way the game shows it.
#include <cstdio>

#include "engine/core/scene.h"
#include "engine/platform/platform.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/material_loader.h"
#include "engine/render/render_system.h"
#include "engine/render/render_settings.h"
#include "engine/render/renderer.h"
#include "engine/resources/resources.h"
#include "game/managers/schemes_manager.h"
#include "game/settings/scheme.h"

using namespace Engine;

namespace {

// Adds one object showing the mesh at the given place, turned by yaw degrees about the vertical
// axis. A mesh or material that fails to load is reported and skipped, so the rest of the picture
// is still drawn and the exit code does not change.
void Put(Scene& scene, const std::string& mesh, const std::string& material, Vector3 at, float yaw = 0) {
    Mesh* m = Resources::Load<Mesh>(mesh);
    Material* mat = Resources::Load<Material>(material);
    if (!m || !mat) {
        std::fprintf(stderr, "content render: missing %s or %s\n", mesh.c_str(), material.c_str());
        return;
    }
    SceneObject& o = scene.CreateObject(mesh);
    o.GetTransform().SetPosition(at);
    o.GetTransform().SetEulerAngles({0, yaw, 0});
    o.AddComponent<MeshFilter>().sharedMesh = m;
    o.AddComponent<MeshRenderer>().SetSharedMaterial(mat);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s <resource folder> <scheme> <out.png>\n", argv[0]);
        // 2 marks a wrong call; a failure in setup or in saving the picture returns 1.
        return 2;
    }
    // Has to come before the first load, since the resource names below are relative to this
    // folder.
    Resources::SetRoot(argv[1]);
    PlatformOptions po;
    po.width = 540;
    po.height = 960;
    po.offscreen = true;
    Platform platform;
    if (!platform.Create(po, PlatformMode::Offscreen)) {
        std::fprintf(stderr, "content render: %s\n", platform.Error().c_str());
        return 1;
    }
    RegisterRenderKinds();
    RegisterMaterialResourceLoader();
    QualityLevels::SetDefaults();
    QualityLevels::SetCurrent(1);
    RenderSystem renderer;
    if (!renderer.Initialize(platform.HasGL()))
        return 1;

    // The scheme's look, applied the way the game applies it (once the sun and the camera exist).
    const Tolvar::Application::Settings::Scheme scheme =
        Tolvar::Application::Managers::SchemesManager::Read(std::string("Schemes/Game/") + argv[2]);

    // Declared after the platform and the renderer, so it is destroyed before them.
    Scene scene;
    SceneObject& sunObject = scene.CreateObject("Sun");
    Light& sun = sunObject.AddComponent<Light>();
    sun.shadows = LightShadows::Soft;
    sun.shadowStrength = 0.6f;

    SceneObject& cam = scene.CreateObject("Main Camera");
    cam.GetTransform().SetPosition({-3.5f, 9.0f, -9.0f});
    cam.GetTransform().SetEulerAngles({32, 12, 0});
    Camera& camera = cam.AddComponent<Camera>();
    camera.fieldOfView = 55;
    camera.farClipPlane = 300;
    Tolvar::Application::Managers::SchemesManager::ApplyLook(scheme, {}, &sun, &camera);

    // Start straight, a kicker, straights, a right turn, then the finish run to the factory.
    Put(scene, "Models/road%Straight10", "Materials/Road", {0, 0, -10});
    Put(scene, "Models/ground%Verge10", "Materials/Background", {0, 0, -10});
    Put(scene, "Models/road%Straight20", "Materials/Road", {0, 0, 0});
    Put(scene, "Models/ground%Verge20", "Materials/Background", {0, 0, 0});
    Put(scene, "Models/road%Ramp", "Materials/Road", {0, 0, 20});
    // Each road piece starts where the one before it ends: this one covers z 28 to 38, where the
    // next begins.
    Put(scene, "Models/road%Straight10", "Materials/Road", {0, 0, 28});
    // The ground runs in its own steps, 20 to 40 and 40 to 70, so its joints differ from the
    // road's here.
    Put(scene, "Models/ground%Verge20", "Materials/Background", {0, 0, 20});
    Put(scene, "Models/road%Straight30", "Materials/Road", {0, 0, 38});
    Put(scene, "Models/ground%Verge30", "Materials/Background", {0, 0, 40});
    Put(scene, "Models/road%TurnRight90", "Materials/Road", {0, 0, 68});
    Put(scene, "Models/ground%VergeTurnRight", "Materials/Background", {0, 0, 70});
    // A right turn of radius 12 entered at (0, 0, 68) leaves at (12, 0, 80) heading along +x,
    // hence this position and the yaw of 90.
    Put(scene, "Models/road%Straight20", "Materials/Road", {12, 0, 80}, 90);
    Put(scene, "Models/factory%Factory", "Materials/Props", {36, -0.5f, 80}, 90);
    Put(scene, "Models/factory%Tube", "Materials/Props", {26, -0.5f, 86});
    const char* scenery[] = {"Pine", "RoundTree", "Rock1", "PineTall", "Rock2", "Pine", "RoundTree", "Rock3"};
    // Sides alternate, odd indices on the right. i * 37 % 9 steps through 0 to 8, so the pieces
    // stand 7.5 to 15.5 from the centre line: i = 3 gives PineTall at x = 10.5, z = 16.6, turned
    // by 141 degrees.
    for (int i = 0; i < 16; ++i) {
        const float side = i % 2 ? 1.0f : -1.0f;
        const std::string piece = scenery[i % 8];
        // Searching backwards from position 0 can match only at the start, which makes this a
        // prefix test.
        const bool rock = piece.rfind("Rock", 0) == 0;
        Put(scene, "Models/scenery%" + piece, rock ? "Materials/Rock" : "Materials/Tree",
            {side * (7.5f + (i * 37 % 9)), -0.5f, 4.0f + i * 4.2f}, i * 47.0f);
    }
    // Coins in a line and a boost pad.
    for (int i = 0; i < 5; ++i)
        Put(scene, "Models/pickups%Coin", "Materials/Props", {0, 0.9f, 12.0f + i * 2.0f}, 30);
    Put(scene, "Models/pickups%BoostPad", "Materials/Props", {0, 0, 40});
    // The car at the start with crates in its bed.
    const Vector3 car{0, 0, 4};
    Put(scene, "Models/car%Body", "Materials/Props", car);
    // The wheel offsets are written out here, not read from the body's hub data, so they have to
    // follow any change to the body model.
    for (float x : {-0.78f, 0.78f})
        for (float z : {-1.05f, 1.1f})
            Put(scene, "Models/car%Wheel", "Materials/Props", car + Vector3{x, 0.38f, z});
    // Two by two: i / 2 is an integer division, so x alternates between -0.27 and 0.28 while z is
    // -0.55 for the first pair and -1.1 for the second.
    for (int i = 0; i < 4; ++i)
        Put(scene, "Models/cargo%Crate", "Materials/Props",
            car + Vector3{(i % 2) * 0.55f - 0.27f, 0.89f, -0.55f - (i / 2) * 0.55f});

    // The fixed step makes the simulated time 3/60 s on each run, however long the drawing takes.
    for (int f = 0; f < 3; ++f) {
        platform.BeginFrame();
        scene.RunFrame(1.0f / 60);
        renderer.RenderFrame(scene, nullptr, platform.DrawableWidth(), platform.DrawableHeight());
    }
    if (!renderer.SaveScreenshot(argv[3]))
        return 1;
    std::printf("content render: wrote %s\n", argv[3]);
    return 0;
}
