#pragma once
// The monster truck of the race's offer, a skeletal animation: it plays "show" (the truck drives
// in) and then loops "idle" (it rumbles on the spot). Every frame its two dust nodes follow the
// wheels, the bones "bone3" (left) and "bone5" (right): a node's local position is the bone's
// position in the skeleton's frame, in world units (0.01 per skeleton unit), × 100 and by the
// interface scale of the graphic, plus the node's offset. Nodes it lacks are skipped. It plays on
// real time (the offer opens in the stop's slow motion).
#include <string_view>

#include "engine/core/vector.h"
#include "framework/entities/spine.h"

namespace Engine {
class Transform;
}

namespace Tolvar::Application::Scenarios {

class MonsterTrackSpine : public ::Tolvar::Entities::Spine {
public:
    static constexpr std::string_view showAnimationName = "show";
    static constexpr std::string_view idleAnimationName = "idle";
    static constexpr std::string_view leftBoneName = "bone3";
    static constexpr std::string_view rightBoneName = "bone5";
    static constexpr float worldUnitsPerSkeletonUnit = 0.01f;
    static constexpr float particlePositionScale = 100.0f;

    Engine::Transform* leftParticle = nullptr;
    Engine::Transform* rightParticle = nullptr;
    Engine::Vector3 leftParticleOffset;
    Engine::Vector3 rightParticleOffset;

    void OnCreate() override;
    // On real time: the offer opens while the stop's slow motion runs.
    void Update() override;
    void LateUpdate() override;
    // "show" once, then "idle" looping.
    void Play();

private:
    void Follow(std::string_view bone, Engine::Transform* particle, Engine::Vector3 offset);
};

}  // namespace Tolvar::Application::Scenarios
