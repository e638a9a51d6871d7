/*
 * Once a frame the policy reads the driver's status and the track and answers hold or release, and
 * a change in that answer becomes a pointer press or release fed to the input. The last state fed
 * is kept, so a pointer that differs from it gives outside input away and switches the autoplay
 * off for good.
 */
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
    // Jumps at a moderate speed land on the road.
    if (blocks[on].piece.kind == TrackPieceKind::Ramp && s.progress < blocks[on].startDistance + 4.0f)
        return s.speed < rampSpeed;
    if (on + 1 < static_cast<int>(blocks.size()) && blocks[on + 1].piece.kind == TrackPieceKind::Ramp &&
        blocks[on + 1].startDistance - s.progress < 12.0f && s.speed > rampSpeed)
        return false;
    // The nearest turn ahead decides alone. The speed has to fall to turnSpeed within v²/2a plus 3
    // m: at 12 m/s that is (144 - 72.25) / 11 + 3, about 9.5 m, so the finger lifts once the turn
    // is that close.
    for (size_t i = on + 1; i < blocks.size(); ++i) {
        if (blocks[i].turn == 0)
            continue;
        const float ahead = blocks[i].startDistance - s.progress;
        const float excess = s.speed * s.speed - turnSpeed * turnSpeed;
        const float stopping = excess > 0 ? excess / (2 * braking) + 3.0f : 0.0f;
        return ahead > stopping;
    }
    // The finish: slow to a crawl for the line, so the brakes stop the car before the door.
    const float toLine = track.FinishDistance() - s.progress;
    const float excess = s.speed * s.speed - finishSpeed * finishSpeed;
    return s.speed < finishSpeed || toLine > excess / (2 * braking) + 2.0f;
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
    // sinceToggle starts huge, so the first press does not wait for minToggle.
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
