#pragma once
// The expanding ring of the hold-boost particle: StartAnimation shows it and, over
// `childAnimationTime`, fades its "_BaseColor" alpha from 1 to 0 (InSine), scales it to
// `finishScale` and moves it to where `moveFinishPosition` stands; then it resets (back at
// (0, -1, -3), opaque, scale 0) and hides until the next start.
#include <string_view>

#include "engine/render/material.h"
#include "game/entities/entity.h"
#include "game/serialization/mechanism_records.h"

namespace Engine {
class MeshRenderer;
}

namespace Tolvar::Application::Entities {

class ScalableChild : public Entity {
public:
    static constexpr std::string_view materialMainColorName = "_BaseColor";
    static constexpr Engine::Vector3 restPosition{0, -1, -3};

    Engine::MaterialPropertyBlock mpBlock;
    Engine::MeshRenderer* meshRenderer = nullptr;
    Node* moveFinishPosition = nullptr;
    Engine::Vector3 finishScale = ScalableChildRecord::defaultFinishScale;
    float childAnimationTime = ScalableChildRecord::defaultChildAnimationTime;

    void Awake() override;
    void StartAnimation();
    void ResetAnimation();

private:
    void SetAlpha(float alpha);
};

}  // namespace Tolvar::Application::Entities
