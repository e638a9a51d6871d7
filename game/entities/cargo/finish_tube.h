#pragma once
// The finish factory's suction tube and its star cells.
//
// FinishTube: registers with the factory manager when created and hides every star. The
// unloading flies each piece to the pick-up point under the tube, then shows it passing the
// glass (spawn-before-glass to remove-after-glass); every piece that enters bumps the throat.
// ActivateStars shows the earned stars one after another, spread over the pieces delivered:
// star i waits i × (pieces / stars) × 0.2 s (integer division).
//
// StarCell: a star that pops in (scale 0 → 1 over 0.2 s, OutBack) after index × 0.2 s, then
// raises StarAnimationFinished(index / 10 + 1), the pitch of its chime.
#include <vector>

#include "engine/core/vector.h"
#include "engine/render/material.h"
#include "game/entities/entity.h"

namespace Engine {
class MeshRenderer;
}

namespace Tolvar::Application::Entities {

class Particle;

class StarCell : public Entity {
public:
    static constexpr const char* finalColorPropertyName = "_FinalColor";
    static constexpr float animateShowDelay = 0.2f;
    static constexpr float animateShowTime = 0.2f;

    ::Tolvar::Entities::Node* star = nullptr;
    Particle* starParticle = nullptr;
    Engine::MeshRenderer* starMeshRenderer = nullptr;
    Engine::MaterialPropertyBlock mpBlock;

    void OnCreate() override;
    virtual void SetDisabled();
    virtual void AnimateShow(int index);
    virtual void ChangeColor();
};

class FinishTube : public Entity {
public:
    static constexpr const char* throatAnimationName = "throatAnimation";

    ::Tolvar::Entities::Node* pickupCargoPoint = nullptr;
    ::Tolvar::Entities::Node* spawnBeforeGlassPoint = nullptr;
    ::Tolvar::Entities::Node* removeAfterGlassPoint = nullptr;
    ::Tolvar::Entities::Node* throat = nullptr;
    std::vector<StarCell*> stars;
    Particle* particles = nullptr;

    int GetPoolStartElementsCount() override { return 1; }
    void OnCreate() override;
    void OnDestroy() override;
    virtual void AnimateThroat();
    virtual void StartDustParticles();
    virtual void StopDustParticles();
    virtual void ActivateStars();
    Engine::Vector3 GetPickUpCargoPoint() const;
    Engine::Vector3 GetSpawnBeforeGlassPoint() const;
    Engine::Vector3 GetRemoveAfterGlassPoint() const;
};

}  // namespace Tolvar::Application::Entities
