#pragma once
// The interface's skeletal animations, painted and keyed in code.
#include "engine/core/color.h"
#include "tools/content/skeleton_rig.h"

namespace Tolvar::Tools {

struct SkeletonLook {
    Engine::Color color;    // the main fill
    Engine::Color outline;  // the ink around it
    Engine::Color accent;   // ripples, glows and sparkles
};

// A gloved pointing hand whose fingertip is the origin. "animation": press and hold with ripples
// (the hold-to-drive hint); "Idle": a tap every 1.2 s; both fire "Press" when the finger lands;
// "lift": the finger resting on the glass lifts off (the brake hint).
void RigHand(SkeletonRig& rig, const SkeletonLook& look);
// A star badge. "animation": the star pops in with a glow and two sparkles, then rests.
void RigStarBadge(SkeletonRig& rig, const SkeletonLook& look);
// Sparkles for a button's corner. "button_yellow": three glints twinkle one after another.
void RigSparkles(SkeletonRig& rig, const SkeletonLook& look);
// A monster truck seen from the side, its origin on the ground under its middle: bones bone1
// (chassis), bone2 (body), bone3 (rear wheel, on the left), bone4 (antenna), bone5 (front wheel).
// "show": it drives in from the left and settles; "idle": it rumbles on the spot.
void RigMonsterTruck(SkeletonRig& rig, const SkeletonLook& look);
// Dust kicked up behind a wheel. "dust": three puffs swell, drift back and fade, looping.
void RigDust(SkeletonRig& rig, const SkeletonLook& look);

}  // namespace Tolvar::Tools
