#pragma once
// The stored record of a scene object's transform: local pose, tag, name, own active flag and
// layer. Stored as JSON text for bare pooled objects and inline for pooled-entity elements.
#include <cstdint>
#include <string>
#include <tuple>

#include "engine/core/quaternion.h"
#include "engine/core/vector.h"
#include "framework/helpers/fields.h"

namespace Tolvar {

struct TransformData {
    Engine::Vector3 localPosition;
    Engine::Quaternion localRotation;
    Engine::Vector3 localScale{1, 1, 1};
    std::string tag = "Untagged";
    std::string name;
    bool isEnabled = true;
    int32_t layer = 0;

    static constexpr auto Fields() {
        return std::tuple{MakeField("localPosition", &TransformData::localPosition),
                          MakeField("localRotation", &TransformData::localRotation),
                          MakeField("localScale", &TransformData::localScale),
                          MakeField("tag", &TransformData::tag),
                          MakeField("name", &TransformData::name),
                          MakeField("isEnabled", &TransformData::isEnabled),
                          MakeField("layer", &TransformData::layer)};
    }
};

}  // namespace Tolvar
