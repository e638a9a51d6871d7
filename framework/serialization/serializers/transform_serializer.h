#pragma once
#include <string>

#include "engine/core/scene_object.h"
#include "framework/serialization/base_serializer.h"
#include "framework/serialization/serialized_block_data.h"

namespace Tolvar {

// Local pose, tag, name, own active flag and layer of a scene object.
class TransformSerializer : public BaseSerializer {
public:
    Engine::Vector3 localPosition;
    Engine::Quaternion localRotation;
    Engine::Vector3 localScale{1, 1, 1};
    std::string tag = "Untagged";
    std::string name;
    bool isEnabled = true;
    int32_t layer = 0;

    TransformSerializer() = default;
    explicit TransformSerializer(const TransformData& data);

    void Read(JsonFields& f) override;
    void Serialize(Engine::Component& component) override;
    void Deserialize(Engine::Component& component) override;
    // The same write for a transform record stored inline (pooled-entity elements).
    static void Apply(const TransformData& data, Engine::Transform& transform);
};

}  // namespace Tolvar
