#pragma once
// Camera framings stored in the settings and in track data: where the camera sits relative to
// its rig (or in the world when moved in world space), its Euler rotation in degrees and its
// vertical field of view; the move state adds a duration and an ease (stored by number).
#include <cstdint>
#include <tuple>

#include "engine/core/vector.h"
#include "framework/helpers/fields.h"

namespace Tolvar::Application::Settings {

struct CameraState {
    Engine::Vector3 offset;
    Engine::Vector3 rotation;
    float fov = 60;

    using S = CameraState;
    static constexpr auto CameraStateFieldSet() {
        return std::tuple{MakeField("offset", &S::offset), MakeField("rotation", &S::rotation),
                          MakeField("fov", &S::fov)};
    }
    static constexpr auto Fields() { return CameraStateFieldSet(); }
};

struct CameraMoveState : CameraState {
    float time = 0;
    int32_t ease = 0;  // the tween library's ease numbers (Unset 0, Linear 1, InSine 2 ...)

    using S = CameraMoveState;
    static constexpr auto Fields() {
        return std::tuple_cat(CameraStateFieldSet(),
                              std::tuple{MakeField("time", &S::time), MakeField("ease", &S::ease)});
    }
};

}  // namespace Tolvar::Application::Settings
