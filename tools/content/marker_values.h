#pragma once
// Stored values the block builders share: numbers tidied to four places (so the written JSON
// stays stable across platforms), a marker's transform (a position and a turn about y on a
// layer), and an enabled behaviour's values.
#include <cmath>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/quaternion.h"
#include "engine/core/vector.h"
#include "framework/serialization/serializers/record_parts.h"
#include "framework/serialization/serializers/transform_record.h"
#include "tools/content/stored_values.h"

namespace Tolvar::Tools::MarkerValues {

inline float Tidy(float v) {
    return static_cast<float>(std::round(static_cast<double>(v) * 1e4) / 1e4);
}
inline Engine::Vector3 Tidy(Engine::Vector3 v) {
    return {Tidy(v.x), Tidy(v.y), Tidy(v.z)};
}

inline nlohmann::json Transform(const std::string& name, Engine::Vector3 position, float yaw, int layer) {
    using T = TransformData;
    const Engine::Quaternion q = Engine::Quaternion::Euler(0, yaw, 0);
    return StoredValues<T>()
        .Set(&T::localPosition, Tidy(position))
        .Set(&T::localRotation, {Tidy(q.x), Tidy(q.y), Tidy(q.z), Tidy(q.w)})
        .Set(&T::localScale, {1, 1, 1})
        .Set(&T::tag, "Untagged")
        .Set(&T::name, name)
        .Set(&T::isEnabled, true)
        .Set(&T::layer, layer)
        .ToJson();
}

template <class R>
StoredValues<R> Behaviour() {
    StoredValues<R> v;
    v.Set(&BehaviourFields::enabled, true);
    return v;
}

}  // namespace Tolvar::Tools::MarkerValues
