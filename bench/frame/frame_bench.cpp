// Whole frames of a level-like scene, offscreen on the machine's GL (llvmpipe here): cold start to
// the first frame, then per frame the draws, triangles, update and render CPU time, the frame's
// wall time with the GPU waited for, and heap allocations. A program of its own rather than a
// Google Benchmark case, because the cold start and the first frames are part of what it measures.
//
//   SDL_VIDEODRIVER=offscreen build/release/bench/frame/bench_frame [--size 1080x1920] [--frames 600]
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/frame/level_like_scene.h"
#include "engine/core/draw_list_2d.h"
#include "engine/core/input.h"
#include "engine/platform/platform.h"
#include "engine/render/render_settings.h"
#include "engine/render/render_system.h"
#include "engine/testing/alloc_counter.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}

// Counts only the time the calling thread spends running. Time it spends blocked, and work done on
// other threads, such as a driver's own, does not appear here.
double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

// One frame's readings. updateMs and frameMs come from the wall clock and renderCpuMs from the
// thread's CPU clock; allocations cover the update and RenderFrame but not the wait for the GPU.
struct Sample {
    double updateMs, renderCpuMs, frameMs;
    int draws, shadowDraws;
    int64_t triangles;
    uint64_t allocations;
};

// Takes the vector by value, so sorting leaves the caller's frame order alone. An even count
// yields the upper of the two middle values: {1, 2, 3, 4} gives 3.
double Median(std::vector<double> v) {
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Picks an existing sample and does not interpolate: for 599 values and p = 0.95 the index is
// 569.05, cut to 569. The min keeps p = 1 on the last element instead of one past it.
double Percentile(std::vector<double> v, double p) {
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size())))];
}

// A few interface quads, like a HUD.
void BuildHud(Engine::DrawList2D& hud, int width, int height) {
    // Listed in the same corner order as the quads' points below, since AddQuad gets the two
    // arrays side by side.
    const Engine::Vector2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int i = 0; i < 6; ++i) {
        const float x = 20.0f + 60.0f * static_cast<float>(i), y = static_cast<float>(height) - 60.0f;
        const Engine::Vector2 c[4] = {{x, y}, {x + 50, y}, {x + 50, y + 40}, {x, y + 40}};
        hud.AddQuad(c, uvs, 0xC0302020u, nullptr);
    }
    const Engine::Vector2 bar[4] = {
        {20, 20}, {static_cast<float>(width) - 20, 20}, {static_cast<float>(width) - 20, 40}, {20, 40}};
    hud.AddQuad(bar, uvs, 0xFF40C0FFu, nullptr);
}

}  // namespace

int main(int argc, char** argv) {
    const Clock::time_point start = Clock::now();
    // The final 0 means a driver already set in the environment wins. This has to run before
    // platform.Create for the setting to count.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    int width = 540, height = 960, frames = 600, quality = 1;
    // Options are read as name and value pairs. A last name without a value is ignored, and an
    // unknown name is skipped together with its value.
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--size"))
            std::sscanf(argv[i + 1], "%dx%d", &width, &height);
        else if (!std::strcmp(argv[i], "--frames"))
            frames = std::atoi(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--quality"))
            quality = std::atoi(argv[i + 1]);
    }

    // Each time mark ends one stage and starts the next, so the order of these blocks decides
    // which stage a piece of work is charged to.
    const Clock::time_point platformStart = Clock::now();
    Engine::Platform platform;
    Engine::PlatformOptions po;
    po.width = width;
    po.height = height;
    if (!platform.Create(po, Engine::PlatformMode::Offscreen)) {
        std::fprintf(stderr, "no GL: %s\n", platform.Error().c_str());
        return 1;
    }
    const Clock::time_point rendererStart = Clock::now();
    Engine::QualityLevels::SetDefaults();
    Engine::QualityLevels::SetCurrent(quality);
    Engine::Screen::SetSize(width, height);
    Engine::RenderSystem renderer;
    if (!renderer.Initialize(true)) {
        std::fprintf(stderr, "no renderer: %s\n", renderer.Error().c_str());
        return 1;
    }
    const Clock::time_point sceneStart = Clock::now();
    // The constructor already runs one scene frame with dt 0, so the first update of the
    // components is charged to the scene stage and not to the first measured frame.
    FrameBench::LevelLikeScene level(FrameBench::LevelLikeOptions{});
    const Clock::time_point sceneEnd = Clock::now();
    Engine::DrawList2D hud;
    BuildHud(hud, width, height);

    const float dt = 1.0f / 60.0f;
    std::vector<Sample> samples;
    samples.reserve(static_cast<size_t>(frames));
    double coldStartMs = 0;
    for (int f = 0; f < frames; ++f) {
        const Clock::time_point t0 = Clock::now();
        const uint64_t heap0 = Engine::Testing::AllocCounter::Count();
        level.Frame(dt);
        const Clock::time_point t1 = Clock::now();
        // Read after t1, so the update is not part of the render CPU time.
        const double cpu0 = ThreadCpuMs();
        renderer.RenderFrame(level.GetScene(), &hud, width, height);
        const double cpu1 = ThreadCpuMs();
        const uint64_t heap1 = Engine::Testing::AllocCounter::Count();
        // Waits for the GPU only after cpu1 and heap1 are read, so the wait lengthens frameMs but
        // neither the render CPU time nor the allocation count.
        renderer.Finish();
        const Clock::time_point t2 = Clock::now();
        if (f == 0)
            coldStartMs = Ms(start, t2);
        const Engine::RenderStats& s = renderer.Stats();
        samples.push_back({Ms(t0, t1), cpu1 - cpu0, Ms(t0, t2), s.drawCalls, s.shadowDrawCalls, s.triangles,
                           heap1 - heap0});
    }

    std::vector<double> update, render, frame;
    double draws = 0, shadow = 0, tris = 0, allocs = 0;
    int maxDraws = 0, minDraws = 1 << 30, over3x = 0;
    uint64_t maxAllocs = 0;
    // With 600 frames the allocation figures come from frames 60 to 599. A run of 60 frames or
    // fewer has no warm frames and prints 0 for them.
    const size_t warm = std::min<size_t>(samples.size(), 60);  // particles and pools reach steady state
    // Frame 0 is left out because it is reported on its own as the first frame; it would distort
    // the medians and the maximum.
    for (size_t i = 1; i < samples.size(); ++i) {
        const Sample& s = samples[i];
        update.push_back(s.updateMs);
        render.push_back(s.renderCpuMs);
        frame.push_back(s.frameMs);
        draws += s.draws + s.shadowDraws;
        shadow += s.shadowDraws;
        tris += static_cast<double>(s.triangles);
        maxDraws = std::max(maxDraws, s.draws + s.shadowDraws);
        minDraws = std::min(minDraws, s.draws + s.shadowDraws);
        if (i >= warm) {
            allocs += static_cast<double>(s.allocations);
            maxAllocs = std::max(maxAllocs, s.allocations);
        }
    }
    const double n = static_cast<double>(std::max<size_t>(1, samples.size() - 1));
    // At least 1, so that a short run without warm frames does not divide by zero.
    const double warmFrames = static_cast<double>(std::max<size_t>(1, samples.size() - warm));
    const double median = Median(frame);
    // The comparison adds 0 or 1. With a median of 8 ms, only frames longer than 24 ms are
    // counted.
    for (double f : frame) over3x += f > 3 * median;
    // The same on the CPU's own work (update + render), which the GPU's queue does not blur.
    std::vector<double> cpu;
    // The update half is wall time and the render half is thread CPU time, so a pause during the
    // update raises this sum while a wait inside RenderFrame does not.
    for (size_t i = 1; i < samples.size(); ++i) cpu.push_back(samples[i].updateMs + samples[i].renderCpuMs);
    const double cpuMedian = Median(cpu);
    int cpuOver3x = 0;
    double cpuMax = 0;
    for (double c : cpu) {
        cpuOver3x += c > 3 * cpuMedian;
        cpuMax = std::max(cpuMax, c);
    }
    double maxFrame = 0;
    for (double f : frame) maxFrame = std::max(maxFrame, f);
    std::printf("level-like scene %dx%d, quality %d, %d frames\n", width, height, quality, frames);
    // The four parts add up to slightly less than the total, because reading the options and
    // building the HUD fall between the marks.
    std::printf(
        "  cold start to first frame   %8.1f ms (GL context %.1f, renderer %.1f, scene %.1f, first frame "
        "%.1f)\n",
        coldStartMs, Ms(platformStart, rendererStart), Ms(rendererStart, sceneStart),
        Ms(sceneStart, sceneEnd), samples.empty() ? 0.0 : samples[0].frameMs);
    // The draws sum already includes the shadow draws, so subtracting them leaves the colour
    // draws. The minimum and maximum are of both kinds together.
    std::printf("  draws per frame (all)        %8.1f  (colour %.1f + shadow %.1f; min %d, max %d)\n",
                draws / n, (draws - shadow) / n, shadow / n, minDraws, maxDraws);
    std::printf("  triangles per frame          %8.0f\n", tris / n);
    std::printf("  update ms (median)           %8.3f\n", Median(update));
    std::printf("  render CPU ms (median, p95)  %8.3f  %.3f\n", Median(render), Percentile(render, 0.95));
    std::printf("  frame ms with GPU (median)   %8.2f  (max %.2f, frames above 3x median: %d)\n", median,
                maxFrame, over3x);
    std::printf("  update + render CPU ms         %8.3f  (max %.3f, frames above 3x median: %d)\n", cpuMedian,
                cpuMax, cpuOver3x);
    std::printf("  heap allocations per warm frame %5.2f (max %llu)\n", allocs / warmFrames,
                static_cast<unsigned long long>(maxAllocs));
    return 0;
}
