/*
 * Plays skeletal animations through whichever of two components the entity carries, the world one
 * taking precedence over the interface one. Playback calls go through State(), which hooks this
 * node up as listener the first time it meets an animation state. From then on, named animation
 * events are sent out through SpineEvent and completions run the stored callback. Without either
 * component, playback, skin and reset calls leave the skeleton alone.
 */
#include "framework/entities/spine.h"

#include "engine/skeletal/skeleton_components.h"
#include "framework/events/events.h"

namespace Tolvar::Entities {

void Spine::Awake() {
    skeletonAnimation = GetComponent<Engine::SkeletonAnimation>();
    skeletonGraphic = GetComponent<Engine::SkeletonGraphic>();
    if (!isCreated && disableOnStart) {
        Destroy(false);
    } else {
        Destroy(false);
        Create(true);
    }
}

Engine::AnimationState* Spine::State() {
    Engine::AnimationState* state = nullptr;
    if (skeletonAnimation) state = skeletonAnimation->GetAnimationState();
    else if (skeletonGraphic) state = skeletonGraphic->GetAnimationState();
    if (state && state != listened) {
        // The state outlives no component of ours: it belongs to the animation component beside us.
        listened = state;
        // One listener serves the whole state and does not check the track, so a completion on
        // track 1 also runs a callback given for track 0.
        state->SetListener([this](Engine::AnimationEventType type, Engine::TrackEntry&, const Engine::Event* event) {
            if (type == Engine::AnimationEventType::Event && event) Events::SpineEvent.Call(event->Name());
            else if (type == Engine::AnimationEventType::Complete && completeAction) completeAction();
        });
    }
    return state;
}

Engine::Skeleton* Spine::GetSkeleton() const {
    if (skeletonAnimation) return skeletonAnimation->GetSkeleton();
    if (skeletonGraphic) return skeletonGraphic->GetSkeleton();
    return nullptr;
}

// The callback is stored before playback starts and is not cleared after it runs. A call without
// an action therefore drops the earlier one, while AddAnimation leaves it in place for the queued
// animation.
void Spine::StartAnimation(int index, std::string_view name, bool loop, std::function<void()> action) {
    completeAction = std::move(action);
    if (Engine::AnimationState* state = State()) state->SetAnimation(index, name, loop);
}

void Spine::AddAnimation(int index, std::string_view name, bool loop) {
    if (Engine::AnimationState* state = State()) state->AddAnimation(index, name, loop, 0.0f);
}

void Spine::StopAnimation(int index) {
    if (Engine::AnimationState* state = State()) state->ClearTrack(index);
}

void Spine::StopAnimations() {
    if (Engine::AnimationState* state = State()) state->ClearTracks();
}

// Scales only the entry now current on each track; queued entries keep their own scale. Resuming
// sets 1, not the speed from before the pause.
void Spine::SetTimeScaleOfTracks(float scale) {
    Engine::AnimationState* state = State();
    if (!state) return;
    for (int i = 0; i < state->TrackCount(); ++i)
        if (Engine::TrackEntry* entry = state->GetCurrent(i)) entry->timeScale = scale;
}

void Spine::PauseAnimations() { SetTimeScaleOfTracks(0.0f); }
void Spine::ResumeAnimations() { SetTimeScaleOfTracks(1.0f); }

void Spine::SetSkin(std::string_view name) {
    if (Engine::Skeleton* skeleton = GetSkeleton()) {
        skeleton->SetSkin(name);
        skeleton->SetSlotsToSetupPose();
    }
}

// Tracks are cleared before the pose is restored, so no running animation poses the skeleton over
// it again.
void Spine::Reset() {
    StopAnimations();
    if (Engine::Skeleton* skeleton = GetSkeleton()) skeleton->SetToSetupPose();
}

}  // namespace Tolvar::Entities
