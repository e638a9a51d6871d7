#pragma once
#include <string>

#include "engine/core/scene_object.h"
#include "framework/serialization/base_serializer.h"
#include "framework/serialization/serialized_block_data.h"

namespace Tolvar {

// Local pose, tag, name, own active flag and layer of a scene object.
class TransformSerializer : public SerializerOf<TransformSerializer> {
public:
    Engine::Vector3 localPosition;
    Engine::Quaternion localRotation;
    Engine::Vector3 localScale{1, 1, 1};
    std::string tag = "Untagged";
    std::string name;
    bool isEnabled = true;
    int32_t layer = 0;

    static constexpr auto Fields() {
        return std::tuple{MakeField("localPosition", &TransformSerializer::localPosition),
                          MakeField("localRotation", &TransformSerializer::localRotation),
                          MakeField("localScale", &TransformSerializer::localScale),
                          MakeField("tag", &TransformSerializer::tag),
                          MakeField("name", &TransformSerializer::name),
                          MakeField("isEnabled", &TransformSerializer::isEnabled),
                          MakeField("layer", &TransformSerializer::layer)};
    }

    TransformSerializer() = default;
    explicit TransformSerializer(const TransformData& data);

    void Serialize(Engine::Component& component) override;
    void Deserialize(Engine::Component& component) override;
    // The same write for a transform record stored inline (pooled-entity elements).
    static void Apply(const TransformData& data, Engine::Transform& transform);
};

}  // namespace Tolvar
