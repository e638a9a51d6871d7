#pragma once
// Mouse and touch as one pointer, plus the back key. The platform feeds it once per frame;
// positions are screen pixels with the origin at the bottom-left corner, y up.
#include <vector>

#include "engine/core/vector.h"

namespace Engine {

enum class PointerPhase { Down, Move, Up };

struct PointerEvent {
    PointerPhase phase;
    Vector2 position;
};

class Input {
public:
    static bool PointerHeld() { return state.held; }
    static bool PointerDownThisFrame() { return state.downThisFrame; }
    static bool PointerUpThisFrame() { return state.upThisFrame; }
    static Vector2 PointerPosition() { return state.position; }
    static bool BackPressedThisFrame() { return state.back; }
    // The frame-statistics key (F3 on a keyboard) went down this frame.
    static bool StatsKeyPressedThisFrame() { return state.statsKey; }
    // Zoom asked for this frame, in steps (positive: closer): a mouse-wheel notch is one step, a
    // pinch that spreads two fingers by a tenth of the screen diagonal is about one.
    static float ZoomDelta() { return state.zoom; }
    // Everything that happened this frame, in order (the interface event system walks it).
    static const std::vector<PointerEvent>& Events() { return state.events; }

    // Platform side (and tests, to simulate a finger).
    static void BeginFrame();
    static void FeedPointerDown(Vector2 position);
    static void FeedPointerMove(Vector2 position);
    static void FeedPointerUp(Vector2 position);
    static void FeedBack() { state.back = true; }
    static void FeedStatsKey() { state.statsKey = true; }
    static void FeedZoom(float steps) { state.zoom += steps; }
    static void Reset();

private:
    struct State {
        bool held = false, downThisFrame = false, upThisFrame = false, back = false, statsKey = false;
        float zoom = 0.0f;
        Vector2 position;
        std::vector<PointerEvent> events;
    };
    static State state;
};

// The drawable size in pixels; the platform keeps it current.
class Screen {
public:
    static int Width() { return width; }
    static int Height() { return height; }
    static float Dpi() { return dpi; }
    static void SetSize(int w, int h) {
        width = w;
        height = h;
    }
    static void SetDpi(float value) { dpi = value; }

private:
    static inline int width = 540;
    static inline int height = 960;
    static inline float dpi = 160.0f;
};

}  // namespace Engine
