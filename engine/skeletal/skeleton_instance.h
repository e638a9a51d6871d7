#pragma once
// A skeleton with its animation state, as the world and interface components both hold one.
#include <memory>
#include <string_view>

#include "engine/skeletal/animation_state.h"

namespace Engine {

class SkeletonInstance {
public:
    // (Re)builds from the data; the skin and animation are optional.
    void Initialize(const SkeletonData& data, std::string_view skin = {}, std::string_view animation = {},
                    bool loop = false);
    bool IsValid() const { return skeleton != nullptr; }
    Skeleton* GetSkeleton() const { return skeleton.get(); }
    AnimationState* GetAnimationState() const { return state.get(); }

    void Update(float deltaTime) {
        if (state) state->Update(deltaTime);
    }
    // Bones back to the set-up pose, every track applied, world transforms updated. Slots keep
    // what animations and callers set (attachments and colours are state, not pose).
    void Pose() {
        if (!skeleton) return;
        skeleton->SetBonesToSetupPose();
        state->Apply(*skeleton);
        skeleton->UpdateWorldTransform();
    }

private:
    std::unique_ptr<Skeleton> skeleton;
    std::unique_ptr<AnimationState> state;
};

}  // namespace Engine
