#pragma once
// Fitting the interface to any screen. CanvasFit (on the interface's canvas) matches the
// reference's height on screens as wide as 9:16 or wider, so a landscape window keeps every
// element at its size, anchored to its edge or the middle; on narrower, taller screens (19.5:9,
// 21:9 phones) it matches the width, so nothing of the 1080-unit-wide layout is cut at the sides
// and the extra height goes between the top and the bottom. SafeArea (on a screen's root) keeps
// the screen's elements clear of the notch and the home bar of tall phones, while its full-bleed
// children (backgrounds and dims stretched over the whole root) still cover the whole screen.
#include <cstddef>

#include "engine/core/component.h"
#include "engine/core/scene_object.h"

namespace Tolvar::Application::Entities {

class CanvasFit : public Engine::Component {
public:
    // Width over height of the reference (1080 x 1920).
    static constexpr float referenceAspect = 1080.0f / 1920.0f;

    // 1 (match height) at the reference's aspect or wider, else 0 (match width).
    static float MatchFor(int width, int height);

    void Awake() override;
    void LateUpdate() override;

private:
    void Apply();
};

class SafeArea : public Engine::Component {
public:
    // Canvas units kept clear at the top and the bottom on screens taller than 2:1 (none else).
    static constexpr float tallTop = 110.0f;
    static constexpr float tallBottom = 70.0f;
    static constexpr float tallAspect = 2.0f;

    struct Insets {
        float top = 0, bottom = 0;
        bool operator==(const Insets&) const = default;
    };
    static Insets InsetsFor(int width, int height);

    // Adds the component to a screen's root (once).
    static SafeArea& Keep(Engine::SceneObject& root);

    void Awake() override;
    void OnEnable() override;
    void LateUpdate() override;

private:
    void Apply();
    Insets applied{-1, -1};
    size_t children = 0;
};

}  // namespace Tolvar::Application::Entities
