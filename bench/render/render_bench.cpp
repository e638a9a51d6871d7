// 500 mesh renderers drawn as separate objects versus one combined block, offscreen on the
// machine's GL (llvmpipe here). Reports draw calls per frame and heap allocations per warm frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/input.h"
#include "engine/core/scene.h"
#include "engine/platform/platform.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/primitives.h"
#include "engine/render/render_settings.h"
#include "engine/render/render_system.h"
#include "engine/render/renderer.h"
#include "engine/testing/alloc_counter.h"

namespace {

using namespace Engine;

// Holds everything one run draws with. Members are destroyed in reverse order, so the materials,
// meshes and scene go while the renderer and the platform it draws on still exist; keep those two
// first.
struct World {
    Platform platform;
    RenderSystem renderer;
    Scene scene;
    Mesh box, combined;
    Material colors[4];

    explicit World(bool combine) {
        PlatformOptions o;
        o.width = 270;
        o.height = 480;
        // The short circuit matters: the renderer is initialised only after the platform has been
        // created. Without both there is nothing to measure, so the process stops.
        if (!platform.Create(o, PlatformMode::Offscreen) || !renderer.Initialize(true))
            std::abort();
        QualityLevels::SetDefaults();
        QualityLevels::SetCurrent(1);
        Primitives::Box(box, {0.8f, 0.8f, 0.8f});
        const Color palette[4] = {
            {1, 0.4f, 0.3f, 1}, {0.3f, 0.8f, 0.4f, 1}, {0.3f, 0.5f, 1, 1}, {1, 0.9f, 0.3f, 1}};
        for (int i = 0; i < 4; ++i) colors[i].SetMainColor(palette[i]);
        SceneObject& cam = scene.CreateObject("Camera");
        cam.GetTransform().SetPosition({0, 12, -20});
        cam.GetTransform().LookAt({0, 0, 10});
        cam.AddComponent<Camera>();
        SceneObject& sun = scene.CreateObject("Sun");
        sun.GetTransform().SetEulerAngles({50, 30, 0});
        sun.AddComponent<Light>().shadows = LightShadows::Soft;
        std::vector<Mesh::CombineInstance> parts[4];
        for (int i = 0; i < 500; ++i) {
            // A grid of 25 columns and 20 rows: x runs from -12 to 12 and z from 0 to 28.5. Box 37
            // is column 12, row 1, at (0, 0, 1.5).
            const Vector3 p{static_cast<float>(i % 25) - 12.0f, 0, static_cast<float>(i / 25) * 1.5f};
            if (combine) {
                // Boxes are grouped by the same i % 4 that picks the material in the separate
                // case, 125 per group, so both variants show the same picture.
                parts[i % 4].push_back({&box, Matrix4x4::Translate(p), -1});
                continue;
            }
            SceneObject& o = scene.CreateObject("Box");
            o.GetTransform().SetPosition(p);
            o.AddComponent<MeshFilter>().sharedMesh = &box;
            o.AddComponent<MeshRenderer>().SetSharedMaterial(&colors[i % 4]);
        }
        if (combine) {
            // Combining takes two passes: the first merges the 125 boxes of one colour into a
            // single sub-mesh, the second joins the four results while keeping them apart as
            // sub-meshes.
            Mesh byColor[4];
            std::vector<Mesh::CombineInstance> all;
            for (int c = 0; c < 4; ++c) {
                byColor[c].CombineMeshes(parts[c], true);
                all.push_back({&byColor[c], Matrix4x4::Identity(), -1});
            }
            combined.CombineMeshes(all, false);  // one sub-mesh per material
            SceneObject& o = scene.CreateObject("Block");
            o.AddComponent<MeshFilter>().sharedMesh = &combined;
            auto& r = o.AddComponent<MeshRenderer>();
            // The order must match the sub-meshes of `combined`: entry c colours the boxes
            // gathered in parts[c].
            r.sharedMaterials = {&colors[0], &colors[1], &colors[2], &colors[3]};
            // Upload now: the source meshes die at the end of this scope.
            renderer.RenderFrame(scene, nullptr, 270, 480);
        }
    }
};

// Argument 0 draws 500 objects, any other value the combined block. The world is built anew for
// each run, outside the timed loop.
void RenderBoxes(benchmark::State& state) {
    World world(state.range(0) != 0);
    for (int i = 0; i < 3; ++i) world.renderer.RenderFrame(world.scene, nullptr, 270, 480);  // warm-up
    // Opened after the warm-up frames, so first-use allocations stay out of the count.
    Testing::AllocScope allocations;
    int64_t frames = 0;
    for (auto _ : state) {
        // The scene update is part of the measurement, both in time and in allocations, not just
        // the drawing.
        world.scene.RunFrame(1.0f / 60);
        world.renderer.RenderFrame(world.scene, nullptr, 270, 480);
        Texture* none = nullptr;
        benchmark::DoNotOptimize(none);
        ++frames;
    }
    // Read before the capture below, whose own allocations would otherwise be charged to the
    // frames.
    const uint64_t allocated = allocations.Allocations();
    Texture sync;
    world.renderer.CaptureFrame(sync);  // waits for the GPU so frame time is honest
    state.counters["drawCalls"] = world.renderer.Stats().drawCalls;
    state.counters["shadowDrawCalls"] = world.renderer.Stats().shadowDrawCalls;
    state.counters["triangles"] = static_cast<double>(world.renderer.Stats().triangles);
    // The check avoids dividing by zero if no iteration ran.
    state.counters["allocsPerFrame"] = frames ? static_cast<double>(allocated) / frames : 0;
    state.SetLabel(state.range(0) ? "combined" : "separate");
}
// Wall-clock time is used because CPU time of this thread alone would miss time spent waiting for
// drawing done elsewhere.
BENCHMARK(RenderBoxes)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
