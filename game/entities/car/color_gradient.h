/*
 * Plain data with its own field lists: the gradient and both key types pair a stored name with a
 * member pointer in Fields(), so generic code can walk a gradient down to its keys without knowing
 * the types.
 */
#pragma once
// A colour gradient as stored with a trail: colour and alpha keys over 0..1 and a blend mode.
#include <cstdint>
#include <tuple>
#include <vector>

#include "engine/core/color.h"
#include "framework/helpers/fields.h"

namespace Tolvar::Application::Entities {

struct ColorGradient {
    struct ColorKey {
        Engine::Color color;
        float time = 0;
        static constexpr auto Fields() {
            return std::tuple{MakeField("color", &ColorKey::color), MakeField("time", &ColorKey::time)};
        }
    };
    struct AlphaKey {
        // An untouched key means alpha 1 at time 0.
        float alpha = 1;
        float time = 0;
        static constexpr auto Fields() {
            return std::tuple{MakeField("alpha", &AlphaKey::alpha), MakeField("time", &AlphaKey::time)};
        }
    };
    std::vector<ColorKey> colorKeys;
    std::vector<AlphaKey> alphaKeys;
    int32_t mode = 0;

    // The lists are kept by hand: a member added above stays out of them until it gets an entry
    // here.
    static constexpr auto Fields() {
        return std::tuple{MakeField("colorKeys", &ColorGradient::colorKeys),
                          MakeField("alphaKeys", &ColorGradient::alphaKeys),
                          MakeField("mode", &ColorGradient::mode)};
    }
};

}  // namespace Tolvar::Application::Entities
