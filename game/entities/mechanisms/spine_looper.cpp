/*
 * Keeps a skeletal figure busy with animations drawn from a weighted list. Enabling it plays one
 * pick; the end of that animation starts a random wait, and RunLoop then repeats
 * StartNextAnimation on a named sequence.
 */
#include "game/entities/mechanisms/spine_looper.h"

#include <stdexcept>

#include "engine/core/random.h"
#include "framework/entities/spine.h"

namespace Tolvar::Application::Entities {

int SpineLooper::TotalChance() const {
    int sum = 0;
    for (const SpineAnimation& a : animations) sum += a.chance;
    return sum;
}

// Walks the list adding up chances: with chances 2 and 3, rolls 0 and 1 give the first entry and 2
// to 4 the second. An entry with chance 0 has an empty range and is never picked.
std::string_view SpineLooper::FindNextAnimation(int roll) const {
    if (animations.empty())
        throw std::logic_error("At least one animation is needed");
    int from = 0;
    for (const SpineAnimation& a : animations) {
        if (roll >= from && roll < from + a.chance)
            return a.animationName;
        from += a.chance;
    }
    throw std::logic_error("Error in find next animation logic");
}

void SpineLooper::StartNextAnimation() {
    const int total = TotalChance();
    // The pick comes before the spine check, so an empty list throws even when there is no spine.
    // A total of 0 skips the random draw, but a list of zero chances still throws, as no range
    // holds roll 0.
    const std::string_view next = FindNextAnimation(total > 0 ? Engine::Random::Range(0, total) : 0);
    if (!spine)
        return;
    spine->StopAnimations();
    spine->StartAnimation(next);
}

void SpineLooper::OnEnable() {
    // Stops a loop left from an earlier enable, so that two do not run together.
    StopTween(tweenName, false);
    const int total = TotalChance();
    const std::string_view first = FindNextAnimation(total > 0 ? Engine::Random::Range(0, total) : 0);
    if (!spine)
        return;
    spine->StopAnimations();
    spine->StartAnimation(first, false, [this] {
        Delay(Engine::Random::Range(0.0f, maxStartDelay), [this] { RunLoop(); });
        Sequence();
    });
}

void SpineLooper::RunLoop() {
    Finish([this] { StartNextAnimation(); });
    Delay(loopTime);
    Name(tweenName);
    Loops();
    Sequence();
}

}  // namespace Tolvar::Application::Entities
