/*
 * Starts the application when its component awakes, then passes the engine's frame, focus, pause
 * and quit callbacks on as framework events. Its own handlers set the loaded and started flags
 * during Awake and clear them on ApplicationFinished.
 */
#include "framework/director/director.h"

#include "framework/events/events.h"

namespace Tolvar::Directors {

void Director::Subscribe() {
    // Added after every manager's handlers, so the flags turn true only once those have run.
    Events::ApplicationLoaded += &OnApplicationLoaded;
    Events::ApplicationStarted += &OnApplicationStarted;
    Events::ApplicationFinished += &OnApplicationFinished;
}

void Director::Awake() {
    Engine::Application::AddListener(*this);
    // Must come before the two calls below, or the director's handlers would miss them and the
    // flags would stay false.
    Subscribe();
    Events::ApplicationLoaded.Call();
    Events::ApplicationStarted.Call();
}

void Director::Update() { Events::Update.Call(); }
void Director::LateUpdate() { Events::LateUpdate.Call(); }
void Director::OnDestroy() { Engine::Application::RemoveListener(*this); }

// Focus and pause changes raise the same two events, so handlers must tolerate a repeat when the
// engine reports both.
void Director::OnApplicationFocus(bool hasFocus) {
    if (hasFocus) Events::ApplicationResumed.Call();
    else Events::ApplicationPaused.Call(false);
}

void Director::OnApplicationPause(bool paused) {
    if (paused) Events::ApplicationPaused.Call(false);
    else Events::ApplicationResumed.Call();
}

void Director::OnApplicationQuit() { Events::ApplicationFinished.Call(); }

void Director::OnApplicationLoaded() { isApplicationLoaded = true; }
void Director::OnApplicationStarted() { isApplicationStarted = true; }
void Director::OnApplicationFinished() {
    isApplicationLoaded = false;
    isApplicationStarted = false;
}

}  // namespace Tolvar::Directors
