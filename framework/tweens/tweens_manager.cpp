/*
 * Sets the tween library's capacities and defaults under a run-once guard, then ties the tweens to
 * the application's pause and resume events.
 */
#include "framework/tweens/tweens_manager.h"

#include "engine/tween/tweens.h"
#include "framework/events/events.h"

namespace Tolvar::Managers {

void TweensManager::Initialize() {
    once.Run([] {
        // Room for the game's peak without growing; linear by default, per-frame scaled time.
        Engine::Tweens::SetCapacity(tweensCapacity, sequencesCapacity);
        Engine::Tweens::SetDefaultEase(Engine::Ease::Linear);
        Engine::Tweens::SetDefaultAutoKill(true);
        Engine::Tweens::SetDefaultUnscaled(false);
        Subscribe();
    });
}

void TweensManager::Subscribe() {
    Events::ApplicationPaused += &OnApplicationPaused;
    Events::ApplicationResumed += &OnApplicationResumed;
}

// The flag is ignored, so a pause event stops the tweens whatever value it carries;
// OnApplicationResumed starts them again.
void TweensManager::OnApplicationPaused(bool) { Engine::Tweens::PauseAll(); }
void TweensManager::OnApplicationResumed() { Engine::Tweens::PlayAll(); }

}  // namespace Tolvar::Managers
