#pragma once
// Frame statistics: per frame the colour and shadow draws, triangles, CPU milliseconds of the
// update and of the render, and heap allocations; an overlay that shows them over the picture,
// toggled by the statistics key (F3); and a report of a whole run.
//
// The renderer owns one (RenderSystem::Statistics()) and records its own part of every frame.
// A frame loop adds the update by bracketing its scene frame:
//
//     Engine::FrameStats& stats = renderer.Statistics();
//     stats.SetVisible(showStats);                 // --stats: the overlay from the start
//     if (!reportPath.empty()) stats.Record(36000);  // --stats-report: keep up to N frames
//     for (...) {
//         stats.BeginUpdate();
//         scene.RunFrame(dt);
//         stats.EndUpdate();
//         renderer.RenderFrame(scene, &overlay, w, h);  // render time, draws, overlay
//     }
//     stats.WriteReport(reportPath);               // JSON, see Summary
//
// Nothing here allocates once recording has reserved its frames.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/draw_list_2d.h"

namespace Engine {

struct RenderStats;

// CPU times are the main thread's own CPU time where the platform can tell it (time spent
// waiting, for the GPU or for anything else, does not count), else wall time.
struct FrameSample {
    float updateMs = 0;  // the scene's frame (fixed steps, updates, late updates)
    float renderMs = 0;  // RenderSystem::RenderFrame (the driver's work on this thread included)
    float frameMs = 0;   // wall time from one BeginUpdate to the next (the whole loop)
    int drawCalls = 0;   // colour passes and the interface overlay
    int shadowDrawCalls = 0;
    int64_t triangles = 0;
    uint32_t updateAllocations = 0;  // heap allocations during the update
    uint32_t renderAllocations = 0;  // and during the render
    uint32_t storeWrites = 0;        // preference store writes the loop counted (CountStoreWrites)
    bool steady = false;             // steady play from BeginUpdate to EndUpdate (SetSteady)
    uint32_t Allocations() const { return updateAllocations + renderAllocations; }
};

class FrameStats {
public:
    FrameStats();

    void BeginUpdate();
    void EndUpdate();
    // Called by the renderer around its frame.
    void BeginRender();
    void EndRender(const RenderStats& stats);

    // Steady play (a drive) as against the moments between (screens, the saves at an attempt's
    // end): the report gives the steady frames' allocations and store writes apart. A frame is
    // steady when this holds at both its BeginUpdate and its EndUpdate, so the frames that start
    // and end a drive count with the moments.
    void SetSteady(bool value) { steadyNow = value; }
    // Preference store writes the loop saw in the current frame.
    void CountStoreWrites(uint32_t writes) { current.storeWrites += writes; }

    bool Visible() const { return visible; }
    void SetVisible(bool value) { visible = value; }
    // The last complete frame.
    const FrameSample& Last() const { return last; }
    // Keeps every frame from now on, up to `maxFrames` (reserved now), for Summarize and WriteReport.
    void Record(size_t maxFrames);
    const std::vector<FrameSample>& Recorded() const { return recorded; }

    struct Summary {
        int frames = 0;
        float firstFrameMs = 0;  // update + render of the first frame
        float medianFrameMs = 0, maxFrameMs = 0;
        int framesAbove3xMedian = 0;  // after the first frame
        float medianUpdateMs = 0, p99UpdateMs = 0, maxUpdateMs = 0;
        float medianRenderMs = 0, p95RenderMs = 0, p99RenderMs = 0, maxRenderMs = 0;
        float meanDrawCalls = 0, meanShadowDrawCalls = 0;
        int maxDrawCalls = 0, maxShadowDrawCalls = 0;
        float meanTriangles = 0;
        float meanAllocations = 0;        // over the frames after the first 60 (warm-up)
        float meanUpdateAllocations = 0;  // the part made during the update
        uint32_t maxAllocations = 0;
        // Steady frames after the warm-up: how many, their allocations (mean, max, how many
        // frames allocated at all) and the store writes in them.
        int steadyFrames = 0;
        float meanSteadyAllocations = 0;
        uint32_t maxSteadyAllocations = 0;
        int steadyFramesAllocating = 0;
        uint32_t steadyStoreWrites = 0;
        int maxDrawCallsFrame = -1, maxShadowDrawCallsFrame = -1;  // indices of the peaks
        int maxAllDrawCalls = 0, maxAllDrawCallsFrame = -1;        // colour and shadow draws together
        std::vector<int> slowFrames;                               // the first frames above 3x the median
    };
    // Of the recorded frames; "frame" there is update + render (the CPU work of a frame).
    Summary Summarize() const;
    // The summary as one JSON object. False (logged) when the file cannot be written.
    bool WriteReport(const std::string& path) const;

    // The overlay's quads for a frame of width x height pixels, rebuilt from the last frame.
    const DrawList2D& Overlay(int width, int height);

private:
    double updateStart = 0, renderStart = 0, frameStart = 0;
    uint64_t heapAtUpdate = 0, heapAtRender = 0;
    bool updateOpen = false, haveFrameStart = false, steadyNow = false;
    long framesBegun = 0;
    FrameSample current, last;
    std::vector<FrameSample> recorded;
    size_t recordLimit = 0;
    bool visible = false;
    DrawList2D overlay;
};

}  // namespace Engine
