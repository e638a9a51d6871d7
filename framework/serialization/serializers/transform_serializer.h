#pragma once
#include "engine/core/scene_object.h"
#include "framework/serialization/base_serializer.h"
#include "framework/serialization/serializers/transform_record.h"

namespace Tolvar {

// Local pose, tag, name, own active flag and layer of a scene object.
class TransformSerializer : public RecordSerializer<TransformData> {
public:
    TransformSerializer() = default;
    explicit TransformSerializer(const TransformData& data) { static_cast<TransformData&>(*this) = data; }

    void Serialize(Engine::Component& component) override;
    void Deserialize(Engine::Component& component) override;
    // The same write for a transform record stored inline (pooled-entity elements).
    static void Apply(const TransformData& data, Engine::Transform& transform);
};

}  // namespace Tolvar
