#pragma once
// A pressure plate on the road. When created it stands raised, tinted with the scheme's platform
// colour, and measures its two boxes from the renderer of `boundsHelper`: the full box (10 m
// taller, so a car on a ramp or mid-hop still counts) and the small one (the same, half as deep).
// The first frame the user's character meets the full box the plate fires, once per creation:
// it turns green, sinks 8 cm and calls every handler of `pushButtonPressed` (lifts, bridges).
#include "engine/core/color.h"
#include "framework/events/event.h"
#include "game/entities/entity.h"

namespace Engine {
class Renderer;
}

namespace Tolvar::Application::Entities {

class PushButton : public Element {
public:
    static constexpr float boundsExtraHeight = 10.0f;
    static constexpr Engine::Vector3 pressOffset{0, -0.08f, 0};
    static constexpr float pressTime = 0.2f;
    static constexpr Engine::Color pressedColor{0, 1, 0, 1};

    Event<> pushButtonPressed{"pushButtonPressed"};
    Node* boundsHelper = nullptr;
    Node* model = nullptr;
    Engine::Renderer* renderer = nullptr;
    Engine::Bounds boundsFull;
    Engine::Bounds boundsSmall;
    bool isPushButtonActivated = false;

    void OnCreate() override;
    void OnDestroy() override;
    void Update() override;

    // The user's character stands inside the small box (its centre, seen from above and below).
    bool WithinSmallBound() const;
    // The user's character's box meets the full box.
    bool IntersectedWithFullBound() const;
    void ActivateButton();
    // Measures both boxes from the helper's renderer (or its collider when it draws nothing).
    void UpdateBounds();

private:
    void SetModelColor(Engine::Color color);
};

// Whether two boxes overlap (touching counts).
bool Intersects(const Engine::Bounds& a, const Engine::Bounds& b);

}  // namespace Tolvar::Application::Entities
