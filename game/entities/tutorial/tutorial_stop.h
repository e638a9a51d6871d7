#pragma once
// The tutorial's stop zone on the road, pooled and placed by its block. Its `boundsHelper`'s
// renderer gives the zone: `boundsFull` (10 higher) and `boundsSmall` (also half as deep). It
// follows the user's car every frame: near it the `plane` pulses yellow; a car that comes to
// rest in the small box (its speed just turned backwards) completes the stop (decorations green,
// TutorialStepSucceed), one that rolls out of it or past the stop's far end fails it
// (decorations red, TutorialStepFailed). Only the game state counts. The stop's own fade pulses
// for as long as it lives.
#include <cstdint>

#include "engine/core/color.h"
#include "framework/managers/pool.h"
#include "game/entities/entity.h"

namespace Engine {
class Renderer;
}

namespace Tolvar::Application::Entities::Tutorial {

class TutorialStop : public Element, public IPoolable {
public:
    enum class State : int32_t {
        None = 0,
        NonIntersected = 1,
        IntersectedWithFullBounds = 2,
        IntersectedWithSmallBounds = 3,
        Completed = 4,
        Failed = 5,
    };
    static constexpr float fullBoundsExtraHeight = 10.0f;
    static constexpr float passedMargin = 1.0f;

    ::Tolvar::Entities::Node* decorations = nullptr;
    ::Tolvar::Entities::Node* plane = nullptr;
    ::Tolvar::Entities::Node* boundsHelper = nullptr;
    int32_t step = 0;
    State state = State::None;
    Engine::Renderer* renderer = nullptr;
    Engine::Bounds boundsFull;
    Engine::Bounds boundsSmall;

    int GetPoolStartElementsCount() override { return 1; }
    void OnCreate() override;
    void Update() override;

    virtual void OnNonIntersected();
    virtual void OnIntersectedWithFullBounds();
    virtual void OnIntersectedWithSmallBounds();
    virtual void OnCompleted();
    virtual void OnFailed();
    virtual void SetColor(float r, float g, float b);
    virtual void ChangeState(State next);
    virtual void UpdateNonIntersected();
    virtual void UpdateIntersectedWithFullBounds();
    virtual void UpdateIntersectedWithSmallBounds();
    virtual void UpdateStates();

    bool WithinSmallBound() const;
    bool IntersectedWithFullBound() const;
    void CalculateBounds();

private:
    void FindParts();
    void SetPlaneFade(float fade);
    void FadePlane(float fade);
};

}  // namespace Tolvar::Application::Entities::Tutorial
