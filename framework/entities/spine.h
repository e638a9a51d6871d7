#pragma once
// A node over a 2D skeletal animation shown in the world or in the interface (whichever the
// entity carries; both are handled alike). Animation events go out as SpineEvent; the end of an
// animation runs the remembered completion callback.
#include <functional>
#include <string_view>

#include "framework/entities/node.h"

namespace Engine {
class AnimationState;
class Skeleton;
class SkeletonAnimation;
class SkeletonGraphic;
}  // namespace Engine

namespace Tolvar::Entities {

class Spine : public Node {
public:
    Engine::SkeletonAnimation* skeletonAnimation = nullptr;
    Engine::SkeletonGraphic* skeletonGraphic = nullptr;
    std::function<void()> completeAction;

    void StartAnimation(std::string_view name, bool loop = false, std::function<void()> action = {}) {
        StartAnimation(0, name, loop, std::move(action));
    }
    void StartAnimation(int index, std::string_view name, bool loop, std::function<void()> action = {});
    void AddAnimation(std::string_view name, bool loop = false) { AddAnimation(0, name, loop); }
    void AddAnimation(int index, std::string_view name, bool loop);
    void StopAnimation(int index = 0);
    void StopAnimations();
    void PauseAnimations();
    void ResumeAnimations();
    void SetSkin(std::string_view name);
    // Stops everything and puts slots and bones back to the set-up pose.
    void Reset();

    // Creation by the engine finds the animation components and resets the node.
    void Awake() override;
    // The engine-start hook does nothing for a spine node.
    void Start() override {}

    Engine::AnimationState* State();
    Engine::Skeleton* GetSkeleton() const;

private:
    void SetTimeScaleOfTracks(float scale);
    Engine::AnimationState* listened = nullptr;
};

}  // namespace Tolvar::Entities
