#include "game/scenarios/monster_track_spine.h"

#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/skeletal/skeleton.h"
#include "engine/skeletal/skeleton_components.h"
#include "engine/ui/rect_transform.h"

namespace Tolvar::Application::Scenarios {

void MonsterTrackSpine::OnCreate() {
    Spine::OnCreate();
    Play();
}

void MonsterTrackSpine::Play() {
    StartAnimation(showAnimationName, false);
    AddAnimation(idleAnimationName, true);
}

void MonsterTrackSpine::Update() {
    // The skeleton advances by scaled time; scaled back up it keeps real time (a frozen game,
    // time scale 0, holds it).
    const float scale = Engine::Time::TimeScale();
    const float real = scale > 1e-3f ? 1.0f / scale : 1.0f;
    if (skeletonGraphic)
        skeletonGraphic->timeScale = real;
    if (skeletonAnimation)
        skeletonAnimation->timeScale = real;
}

void MonsterTrackSpine::LateUpdate() {
    Follow(leftBoneName, leftParticle, leftParticleOffset);
    Follow(rightBoneName, rightParticle, rightParticleOffset);
}

void MonsterTrackSpine::Follow(std::string_view name, Engine::Transform* particle, Engine::Vector3 offset) {
    Engine::Skeleton* skeleton = GetSkeleton();
    const Engine::Bone* bone = skeleton && particle ? skeleton->FindBone(name) : nullptr;
    if (!bone)
        return;
    // In the interface the skeleton's units are drawn `scale` pixels apart; in the world a node
    // below the skeleton's object is already in its units' metres.
    const float scale = skeletonGraphic
                            ? skeletonGraphic->scale * worldUnitsPerSkeletonUnit * particlePositionScale
                        : skeletonAnimation ? skeletonAnimation->unitsPerPixel
                                            : worldUnitsPerSkeletonUnit;
    const Engine::Vector3 at = Engine::Vector3(bone->worldX, bone->worldY, 0) * scale + offset;
    if (auto* rect = particle->Object().GetComponent<Engine::RectTransform>())
        rect->SetAnchoredPosition({at.x, at.y});
    else
        particle->SetLocalPosition(at);
}

}  // namespace Tolvar::Application::Scenarios
