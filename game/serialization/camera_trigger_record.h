#pragma once
// The stored record of the camera trigger (docs/modules/serialization.md, "Adding a serializer");
// `easing` is the ease kind's number.
#include <cstdint>
#include <tuple>

#include "engine/core/vector.h"
#include "framework/serialization/serializers/record_parts.h"

namespace Tolvar::Application {

struct CameraTriggerRecord : BehaviourFields, EntityFields {
    bool restoreToDefault = false;
    Engine::Vector3 offset;
    Engine::Vector3 rotation;
    float fov = 60;
    float time = 0;
    int32_t easing = 0;

    using R = CameraTriggerRecord;
    static constexpr auto Fields() {
        return std::tuple_cat(
            BehaviourFieldSet(),
            std::tuple{MakeField("restoreToDefault", &R::restoreToDefault), MakeField("offset", &R::offset),
                       MakeField("rotation", &R::rotation), MakeField("fov", &R::fov),
                       MakeField("time", &R::time), MakeField("easing", &R::easing)},
            EntityFieldSet());
    }
};

}  // namespace Tolvar::Application
