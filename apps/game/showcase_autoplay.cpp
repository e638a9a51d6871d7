#include "apps/game/showcase_autoplay.h"

#include "apps/game/showcase_car.h"
#include "apps/game/showcase_track.h"
#include "engine/core/input.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

namespace Tolvar {

using Engine::Input;

bool ShowcaseAutoplay::WantsHold() const {
    if (!driver || clock < firstPressAt)
        return false;
    const DriveStatus& s = driver->Status();
    if (s.finished)
        return false;
    const ShowcaseTrack& track = driver->Track();
    const auto& blocks = track.Blocks();
    const int on = track.BlockAt(s.progress);
    if (blocks[on].turn != 0)
        return s.speed < turnSpeed;
    for (size_t i = on + 1; i < blocks.size(); ++i) {
        if (blocks[i].turn == 0)
            continue;
        const float ahead = blocks[i].startDistance - s.progress;
        const float excess = s.speed * s.speed - turnSpeed * turnSpeed;
        const float stopping = excess > 0 ? excess / (2 * braking) + 3.0f : 0.0f;
        return ahead > stopping;
    }
    // The finish: roll in and stop before the factory door.
    const float toEnd = track.Length() - s.progress;
    return toEnd > s.speed * s.speed / (2 * braking) + 2.0f;
}

void ShowcaseAutoplay::LateUpdate() {
    if (!active)
        return;
    const float dt = Engine::Time::DeltaTime();
    clock += dt;
    sinceToggle += dt;
    if (Input::PointerHeld() != fedHeld) {
        active = false;
        Engine::Log::Info("showcase: a real finger took over from the autoplay");
        return;
    }
    const bool want = WantsHold();
    if (want == fedHeld || sinceToggle < minToggle)
        return;
    // The finger lands low on the screen, where a thumb rests.
    const Engine::Vector2 at{Engine::Screen::Width() * 0.5f, Engine::Screen::Height() * 0.25f};
    if (want)
        Input::FeedPointerDown(at);
    else
        Input::FeedPointerUp(at);
    fedHeld = want;
    sinceToggle = 0;
}

}  // namespace Tolvar
