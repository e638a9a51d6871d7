/*
 * Turns launch and reset events into a queue of colour tweens, each writing through SetColor to
 * the renderer. The start handler creates the lamp and queues an endless blink, the finish handler
 * swaps it for a fade that ends in Destroy, and the reset handler destroys without a fade. Each
 * clears the running tweens before it goes on, so two animations do not fight over the colour.
 */
#include "game/entities/mechanisms/launch_light.h"

#include "engine/core/scene_object.h"
#include "engine/render/renderer.h"
#include "framework/serialization/poolable_block.h"
#include "game/events/events.h"

namespace Tolvar::Application::Entities {

void LaunchLight::Subscribe() {
    // A lamp that put itself away is not unsubscribed by its block; it may be subscribed again.
    if (isSubscribed)
        return;
    isSubscribed = true;
    Events::LaunchStarted += {this, &LaunchLight::OnLaunchStarted};
    Events::LaunchFinished += {this, &LaunchLight::OnLaunchFinished};
    ::Tolvar::Events::Reset += {this, &LaunchLight::OnReset};
}

void LaunchLight::Unsubscribe() {
    if (!isSubscribed)
        return;
    isSubscribed = false;
    Events::LaunchStarted -= {this, &LaunchLight::OnLaunchStarted};
    Events::LaunchFinished -= {this, &LaunchLight::OnLaunchFinished};
    ::Tolvar::Events::Reset -= {this, &LaunchLight::OnReset};
}

Engine::Color LaunchLight::GetColor() const {
    return current;
}

void LaunchLight::SetColor(Engine::Color color) {
    current = color;
    if (auto* r = GetComponent<Engine::Renderer>()) {
        Engine::MaterialPropertyBlock block;
        // The block is read before it is written back, so other properties set on this renderer
        // survive.
        r->GetPropertyBlock(block);
        block.SetColor("_BaseColor", color);
        r->SetPropertyBlock(block);
    }
}

Engine::Tween LaunchLight::ColorTo(Engine::Color color, float time) {
    // The tween starts from `current`, not from the renderer, so it also runs on a lamp that has
    // none.
    return Add(Engine::Tweens::To([this] { return current; }, [this](Engine::Color c) { SetColor(c); }, color,
                                  time));
}

bool LaunchLight::IsInWorld() const {
    // A lamp of a released block waits in its pool, still listening; it must not light there.
    const auto* block = Object().GetComponentInParent<::Tolvar::PoolableBlock>(true);
    return !block || block->isCreated;
}

void LaunchLight::OnLaunchStarted() {
    if (!IsInWorld())
        return;
    Create();
    StopTweens(true, false);
    SetColor(color1);
    // Already at `color1`, so this step is a half-second hold before the swing to `color2`.
    ColorTo(color1, blinkTime).SetEase(Engine::Ease::InOutSine);
    ColorTo(color2, blinkTime).SetEase(Engine::Ease::InOutSine);
    Loops(Engine::LoopType::Yoyo);
    Sequence();
}

void LaunchLight::OnLaunchFinished() {
    if (!isCreated)
        return;
    // The blink loops without end, so it must be stopped before the fade, which then starts from
    // whatever colour the lamp has reached.
    StopTweens(true, false);
    ColorTo(black, blinkTime);
    Finish([this] { Destroy(); });
    Sequence();
}

void LaunchLight::OnReset() {
    StopTweens(true, false);
    Destroy();
}

}  // namespace Tolvar::Application::Entities
