#pragma once
// The runner's process-wide state (internal).
#include <memory>
#include <vector>

#include "engine/tween/tween_object.h"

namespace Engine::Detail {

struct RunnerState {
    bool initialised = false;
    std::vector<std::unique_ptr<TweenObject>> storage;
    std::vector<TweenObject*> freeTweens;
    std::vector<TweenObject*> freeSequences;
    // Top-level tweens and sequences in creation order (killed and nested ones leave at the next flush).
    std::vector<TweenObject*> active;
    int tweenCapacity = 0;
    int sequenceCapacity = 0;
    int depth = 0;  // callbacks may be running: releases wait
    bool needsFlush = false;

    float timeScale = 1.0f;
    Ease defaultEase = Ease::Linear;
    float defaultOvershoot = DefaultOvershoot;
    float defaultPeriod = DefaultPeriod;
    bool defaultAutoKill = true;
    LoopType defaultLoopType = LoopType::Restart;
    bool defaultUnscaled = false;
};

RunnerState& Runner();

// While one lives, killed tweens are only marked; the last one to end releases them.
struct DispatchScope {
    DispatchScope();
    ~DispatchScope();
};

void KillInternal(TweenObject& o, bool complete);
void CompleteInternal(TweenObject& o, bool withCallbacks);
void CaptureValues(TweenObject& o);
void MakeFrom(TweenObject& o, bool relative);
TweenObject* NewSequenceObject();

}  // namespace Engine::Detail
