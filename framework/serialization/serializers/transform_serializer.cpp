/*
 * Copies a transform's local pose and its object's tag, name, own active flag and layer into the
 * record, and back again. Serialize and Deserialize cover the same seven values, so a field added
 * to one belongs in the other.
 */
#include "framework/serialization/serializers/transform_serializer.h"

#include "engine/core/scene_object.h"

namespace Tolvar {

void TransformSerializer::Serialize(Engine::Component& component) {
    auto& t = static_cast<Engine::Transform&>(component);
    localPosition = t.LocalPosition();
    localRotation = t.LocalRotation();
    localScale = t.LocalScale();
    tag = t.Object().Tag();
    name = t.Object().Name();
    isEnabled = t.Object().ActiveSelf();
    layer = t.Object().Layer();
}

void TransformSerializer::Deserialize(Engine::Component& component) {
    auto& t = static_cast<Engine::Transform&>(component);
    t.SetLocalPosition(localPosition);
    t.SetLocalRotation(localRotation);
    t.SetLocalScale(localScale);
    t.Object().SetTag(tag);
    // Written even when empty, unlike ApplyTagAndName, which would keep the object's name.
    t.Object().SetName(name);
    t.Object().SetActive(isEnabled);
    t.Object().SetLayer(layer);
}

void TransformSerializer::Apply(const TransformData& data, Engine::Transform& transform) {
    TransformSerializer(data).Deserialize(transform);
}

}  // namespace Tolvar
