/*
 * Collects pointer, key and zoom input into one shared state that the game reads during the frame.
 * BeginFrame must run before the frame's feeding, or it would wipe the new input.
 */
#include "engine/core/input.h"

#include "engine/core/time.h"

namespace Engine {

Input::State Input::state;
Time::State Time::state;

void Input::BeginFrame() {
    // Held and position are left alone, as they last across frames.
    state.downThisFrame = false;
    state.upThisFrame = false;
    state.back = false;
    state.statsKey = false;
    state.zoom = 0.0f;
    state.events.clear();
}

void Input::FeedPointerDown(Vector2 p) {
    state.held = true;
    state.downThisFrame = true;
    state.position = p;
    state.events.push_back({PointerPhase::Down, p});
}

void Input::FeedPointerMove(Vector2 p) {
    state.position = p;
    state.events.push_back({PointerPhase::Move, p});
}

void Input::FeedPointerUp(Vector2 p) {
    state.held = false;
    // A tap that starts and ends within one frame leaves both edge flags set with held false.
    state.upThisFrame = true;
    state.position = p;
    state.events.push_back({PointerPhase::Up, p});
}

void Input::Reset() {
    state = State{};
    state.events.reserve(64);
}

}  // namespace Engine
