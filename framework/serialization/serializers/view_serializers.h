#pragma once
// Serializers of the camera and the interface canvas, for templates. Both kinds share their short
// name with framework entities, so they are registered for their exact component class.
#include <string>

#include "framework/serialization/base_serializer.h"

namespace Tolvar {

class CameraSerializer : public SerializerOf<CameraSerializer> {
public:
    float fieldOfView = 60.0f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    bool orthographic = false;
    float orthographicSize = 5.0f;
    int32_t clearFlags = 2;
    Engine::Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    uint32_t cullingMask = 0xFFFFFFFFu;
    float depth = 0.0f;
    bool enabled = true;
    std::string tag;
    std::string name;

    using C = CameraSerializer;
    static constexpr auto Fields() {
        return std::tuple{MakeField("fieldOfView", &C::fieldOfView), MakeField("nearClipPlane", &C::nearClipPlane),
                          MakeField("farClipPlane", &C::farClipPlane), MakeField("orthographic", &C::orthographic),
                          MakeField("orthographicSize", &C::orthographicSize), MakeField("clearFlags", &C::clearFlags),
                          MakeField("backgroundColor", &C::backgroundColor), MakeField("cullingMask", &C::cullingMask),
                          MakeField("depth", &C::depth), MakeField("enabled", &C::enabled), MakeField("tag", &C::tag),
                          MakeField("name", &C::name)};
    }
    void Deserialize(Engine::Component& component) override;
};

class CanvasSerializer : public SerializerOf<CanvasSerializer> {
public:
    Engine::Vector2 referenceResolution{1080.0f, 1920.0f};
    float matchWidthOrHeight = 0.0f;
    int32_t sortOrder = 0;

    static constexpr auto Fields() {
        return std::tuple{MakeField("referenceResolution", &CanvasSerializer::referenceResolution),
                          MakeField("matchWidthOrHeight", &CanvasSerializer::matchWidthOrHeight),
                          MakeField("sortOrder", &CanvasSerializer::sortOrder)};
    }
    void Deserialize(Engine::Component& component) override;
};

}  // namespace Tolvar
