/*
 * Measures the update and render of each frame and condenses recorded frames into a summary, a
 * JSON report and a text overlay. The calls run BeginUpdate, EndUpdate, BeginRender, EndRender and
 * fill one current sample; the begin calls save clock and heap counter readings which the end
 * calls subtract. EndRender publishes the sample as the last frame and appends it to the recording
 * while there is room. The overlay reads that last frame, the report the whole recording.
 */
#include "engine/render/frame_stats.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string_view>

#include "engine/core/heap_counter.h"
#include "engine/core/log.h"
#include "engine/render/render_system.h"
#include "engine/render/stats_font.h"

namespace Engine {

namespace {

// The steady clock does not jump when the system time is adjusted. Its epoch is arbitrary, so only
// differences between two readings mean anything.
double WallMs() {
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

// Counts the calling thread only, so the two readings of an interval must come from the same
// thread. Falls back to wall time when the clock is not defined or the call fails.
double CpuMs() {
#ifdef CLOCK_THREAD_CPUTIME_ID
    timespec t{};
    if (clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t) == 0)
        return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
#endif
    return WallMs();
}

// Reorders the caller's vector. An even count gives the upper of the two middle values: 4, 1, 3, 2
// gives 3.
float Median(std::vector<float>& v) {
    if (v.empty())
        return 0;
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
    return v[v.size() / 2];
}

float Percentile(std::vector<float>& v, float p) {
    if (v.empty())
        return 0;
    // For 50 values and p 0.95 the index is 47; the minimum keeps p = 1 on the last element.
    const size_t k = std::min(v.size() - 1, static_cast<size_t>(p * static_cast<float>(v.size())));
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(k), v.end());
    return v[k];
}

// BeginUpdate compares this with a count starting at 1, Summarize with an index starting at 0.
// Both skip the same 60 frames when recording starts with the first frame.
constexpr int WarmUpFrames = 60;

// TOLVAR_HEAP_TRACE=1: every allocation of a warm frame writes its stack to stderr;
// TOLVAR_HEAP_TRACE=steady: of the warm steady frames only.
int HeapTraceWanted() {
    // 0 is off, 1 traces warm frames, 2 only steady ones. The variable is read once, so changing
    // it during the run has no effect.
    static const int wanted = [] {
        const char* v = std::getenv("TOLVAR_HEAP_TRACE");
        return !v ? 0 : std::string_view(v) == "steady" ? 2 : 1;
    }();
    return wanted;
}

}  // namespace

FrameStats::FrameStats() {
    overlay.vertices.reserve(4096);
    overlay.indices.reserve(6144);
    overlay.commands.reserve(4);
}

void FrameStats::BeginUpdate() {
    const double now = WallMs();
    // The interval belongs to the frame that just ended, so it goes into last. EndRender copies it
    // on, so a recorded sample carries the interval that ended at its own BeginUpdate; the first
    // has 0.
    if (haveFrameStart)
        last.frameMs = static_cast<float>(now - frameStart);
    frameStart = now;
    haveFrameStart = true;
    current = FrameSample{};
    current.steady = steadyNow;
    updateOpen = true;
    ++framesBegun;
    // Tracing stays on until EndRender. It is switched on before the counter is read, and the CPU
    // clock is read last, so this setup stays out of the update's figures.
    if (HeapTraceWanted() && framesBegun > WarmUpFrames && (HeapTraceWanted() == 1 || steadyNow))
        TraceHeapAllocations(true);
    heapAtUpdate = HeapAllocationCount();
    updateStart = CpuMs();
}

void FrameStats::EndUpdate() {
    if (!updateOpen)
        return;
    current.updateMs = static_cast<float>(CpuMs() - updateStart);
    current.updateAllocations = static_cast<uint32_t>(HeapAllocationCount() - heapAtUpdate);
    // Steady must hold at both ends: a drive that starts during the update leaves this frame not
    // steady. The bracket stays open here, which tells BeginRender to keep the sample.
    current.steady = current.steady && steadyNow;
}

void FrameStats::BeginRender() {
    if (!updateOpen) {
        current = FrameSample{};  // a loop that does not bracket its update
        current.steady = steadyNow;
    }
    heapAtRender = HeapAllocationCount();
    renderStart = CpuMs();
}

void FrameStats::EndRender(const RenderStats& stats) {
    // Time and allocations are read before the bookkeeping below, so the trace output and the copy
    // into the recording are not charged to the render.
    current.renderMs = static_cast<float>(CpuMs() - renderStart);
    current.renderAllocations = static_cast<uint32_t>(HeapAllocationCount() - heapAtRender);
    current.drawCalls = stats.drawCalls;
    current.shadowDrawCalls = stats.shadowDrawCalls;
    current.triangles = stats.triangles;
    current.frameMs = last.frameMs;
    if (HeapTraceWanted()) {
        TraceHeapAllocations(false);
        if (current.Allocations() > 0)
            std::fprintf(stderr, "heap-trace-frame: %ld update %u render %u%s\n", framesBegun,
                         current.updateAllocations, current.renderAllocations,
                         current.steady ? " steady" : "");
    }
    updateOpen = false;
    last = current;
    if (recorded.size() < recordLimit)
        recorded.push_back(current);
}

// Starts a new recording and drops the old one. The limit is 0 until the first call, so nothing is
// kept before it; reserving the full limit means EndRender never has to grow the vector.
void FrameStats::Record(size_t maxFrames) {
    recordLimit = maxFrames;
    recorded.clear();
    recorded.reserve(maxFrames);
}

// The figures cover different frames: draws and triangles use all of them, times leave out the
// first, and allocations leave out the warm-up.
FrameStats::Summary FrameStats::Summarize() const {
    Summary s;
    s.frames = static_cast<int>(recorded.size());
    if (recorded.empty())
        return s;
    s.firstFrameMs = recorded[0].updateMs + recorded[0].renderMs;
    std::vector<float> frame, update, render;
    double draws = 0, shadow = 0, tris = 0, allocs = 0, updateAllocs = 0, steadyAllocs = 0;
    int warmFrames = 0;
    for (size_t i = 0; i < recorded.size(); ++i) {
        const FrameSample& f = recorded[i];
        draws += f.drawCalls;
        shadow += f.shadowDrawCalls;
        tris += static_cast<double>(f.triangles);
        // The negative index lets the first frame take the peak even with 0 draws, so the index is
        // valid whenever frames exist. On a tie the earliest frame stays.
        if (f.drawCalls > s.maxDrawCalls || s.maxDrawCallsFrame < 0) {
            s.maxDrawCalls = f.drawCalls;
            s.maxDrawCallsFrame = static_cast<int>(i);
        }
        if (f.drawCalls + f.shadowDrawCalls > s.maxAllDrawCalls || s.maxAllDrawCallsFrame < 0) {
            s.maxAllDrawCalls = f.drawCalls + f.shadowDrawCalls;
            s.maxAllDrawCallsFrame = static_cast<int>(i);
        }
        if (f.shadowDrawCalls > s.maxShadowDrawCalls || s.maxShadowDrawCallsFrame < 0) {
            s.maxShadowDrawCalls = f.shadowDrawCalls;
            s.maxShadowDrawCallsFrame = static_cast<int>(i);
        }
        if (i >= WarmUpFrames) {
            allocs += f.Allocations();
            updateAllocs += f.updateAllocations;
            s.maxAllocations = std::max(s.maxAllocations, f.Allocations());
            ++warmFrames;
            if (f.steady) {
                ++s.steadyFrames;
                steadyAllocs += f.Allocations();
                s.maxSteadyAllocations = std::max(s.maxSteadyAllocations, f.Allocations());
                s.steadyFramesAllocating += f.Allocations() > 0;
                s.steadyStoreWrites += f.storeWrites;
            }
        }
        // The first frame is reported apart as firstFrameMs; a recording of one frame therefore
        // leaves the medians and maxima at 0.
        if (i == 0)
            continue;
        frame.push_back(f.updateMs + f.renderMs);
        update.push_back(f.updateMs);
        render.push_back(f.renderMs);
        s.maxFrameMs = std::max(s.maxFrameMs, f.updateMs + f.renderMs);
        s.maxRenderMs = std::max(s.maxRenderMs, f.renderMs);
        s.maxUpdateMs = std::max(s.maxUpdateMs, f.updateMs);
    }
    const double n = static_cast<double>(recorded.size());
    s.meanDrawCalls = static_cast<float>(draws / n);
    s.meanShadowDrawCalls = static_cast<float>(shadow / n);
    s.meanTriangles = static_cast<float>(tris / n);
    // A short run may have no warm or steady frames, so these means need their own zero check; n
    // is at least 1 here.
    s.meanAllocations = warmFrames ? static_cast<float>(allocs / warmFrames) : 0.0f;
    s.meanUpdateAllocations = warmFrames ? static_cast<float>(updateAllocs / warmFrames) : 0.0f;
    s.meanSteadyAllocations = s.steadyFrames ? static_cast<float>(steadyAllocs / s.steadyFrames) : 0.0f;
    s.medianFrameMs = Median(frame);
    constexpr size_t listedSlowFrames = 8;
    // Reads the recording because Median has reordered the copy and the listed indices must match
    // the run. With a median of 4 ms, 12 ms is not slow but 12.1 is. The count goes on after the
    // list is full.
    for (size_t i = 1; i < recorded.size(); ++i)
        if (recorded[i].updateMs + recorded[i].renderMs > 3 * s.medianFrameMs) {
            ++s.framesAbove3xMedian;
            if (s.slowFrames.size() < listedSlowFrames)
                s.slowFrames.push_back(static_cast<int>(i));
        }
    s.medianUpdateMs = Median(update);
    s.medianRenderMs = Median(render);
    s.p95RenderMs = Percentile(render, 0.95f);
    s.p99RenderMs = Percentile(render, 0.99f);
    s.p99UpdateMs = Percentile(update, 0.99f);
    return s;
}

bool FrameStats::WriteReport(const std::string& path) const {
    const Summary s = Summarize();
    std::string slow;
    for (int i : s.slowFrames) slow += (slow.empty() ? "" : ", ") + std::to_string(i);
    FILE* f = std::fopen(path.c_str(), "w");
    if (!f) {
        Log::Error("frame statistics: cannot write ", path);
        return false;
    }
    std::fprintf(f,
                 "{\"frames\": %d, \"firstFrameMs\": %.3f, \"medianFrameMs\": %.3f, \"maxFrameMs\": %.3f, "
                 "\"framesAbove3xMedian\": %d, \"medianUpdateMs\": %.3f, \"p99UpdateMs\": %.3f, "
                 "\"maxUpdateMs\": %.3f, \"medianRenderMs\": %.3f, \"p95RenderMs\": %.3f, "
                 "\"p99RenderMs\": %.3f, \"maxRenderMs\": %.3f, \"meanDrawCalls\": %.2f, "
                 "\"maxDrawCalls\": %d, \"meanShadowDrawCalls\": %.2f, \"maxShadowDrawCalls\": %d, "
                 "\"meanTriangles\": %.0f, \"meanAllocationsPerWarmFrame\": %.3f, "
                 "\"meanUpdateAllocationsPerWarmFrame\": %.3f, \"maxAllocations\": %u, "
                 "\"maxDrawCallsFrame\": %d, \"maxShadowDrawCallsFrame\": %d, \"steadyFrames\": %d, "
                 "\"meanAllocationsPerSteadyFrame\": %.3f, \"maxSteadyAllocations\": %u, "
                 "\"steadyFramesAllocating\": %d, \"steadyStoreWrites\": %u, \"maxAllDrawCalls\": %d, "
                 "\"maxAllDrawCallsFrame\": %d, \"slowFrames\": [%s]}\n",
                 s.frames, s.firstFrameMs, s.medianFrameMs, s.maxFrameMs, s.framesAbove3xMedian,
                 s.medianUpdateMs, s.p99UpdateMs, s.maxUpdateMs, s.medianRenderMs, s.p95RenderMs,
                 s.p99RenderMs, s.maxRenderMs, s.meanDrawCalls, s.maxDrawCalls, s.meanShadowDrawCalls,
                 s.maxShadowDrawCalls, s.meanTriangles, s.meanAllocations, s.meanUpdateAllocations,
                 s.maxAllocations, s.maxDrawCallsFrame, s.maxShadowDrawCallsFrame, s.steadyFrames,
                 s.meanSteadyAllocations, s.maxSteadyAllocations, s.steadyFramesAllocating,
                 s.steadyStoreWrites, s.maxAllDrawCalls, s.maxAllDrawCallsFrame, slow.c_str());
    // Output is buffered, so a full disk may show only when closing flushes it.
    const bool ok = std::fclose(f) == 0;
    if (!ok)
        Log::Error("frame statistics: cannot write ", path);
    return ok;
}

const DrawList2D& FrameStats::Overlay(int width, int height) {
    overlay.Clear();
    // Whole-number scale: 1080 pixels on the shorter side give 4, and anything below 810 stays at
    // 2.
    const float scale = static_cast<float>(std::max(2, std::min(width, height) / 270));
    const float line = (StatsFont::GlyphHeight + 3) * scale, margin = 2 * scale;
    char lines[4][64];
    const FrameSample& f = last;
    std::snprintf(lines[0], sizeof lines[0], "FRAME %.1f MS", static_cast<double>(f.frameMs));
    std::snprintf(lines[1], sizeof lines[1], "UPDATE %.2f RENDER %.2f MS", static_cast<double>(f.updateMs),
                  static_cast<double>(f.renderMs));
    std::snprintf(lines[2], sizeof lines[2], "DRAWS %d + %d SHADOW", f.drawCalls, f.shadowDrawCalls);
    std::snprintf(lines[3], sizeof lines[3], "TRIS %.1fK ALLOCS %u",
                  static_cast<double>(f.triangles) / 1000.0, f.Allocations());
    size_t longest = 0;
    for (const char* l : lines) longest = std::max(longest, std::char_traits<char>::length(l));
    // The panel fits the longest line plus a margin at each side, which is why the text starts at
    // twice the margin. Heights grow upwards, so each further line subtracts from the top.
    const float w = static_cast<float>(longest) * StatsFont::Advance * scale + 2 * margin;
    const float h = 4 * line + margin;
    const float top = static_cast<float>(height) - margin;
    const Vector2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    const Vector2 panel[4] = {{margin, top - h}, {margin + w, top - h}, {margin + w, top}, {margin, top}};
    overlay.AddQuad(panel, uvs, 0xB0000000u, nullptr);
    for (int i = 0; i < 4; ++i)
        StatsFont::DrawText(overlay, lines[i], 2 * margin, top - static_cast<float>(i + 1) * line, scale,
                            0xFF80FFFFu);
    return overlay;
}

}  // namespace Engine
