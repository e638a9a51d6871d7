#pragma once
// Serializers of the camera and the interface canvas, for templates. Both kinds share their short
// name with framework entities, so they are registered for their exact component class.
#include "framework/serialization/base_serializer.h"
#include "framework/serialization/serializers/view_records.h"

namespace Tolvar {

class CameraSerializer : public RecordSerializer<CameraRecord> {
public:
    void Deserialize(Engine::Component& component) override;
};

class CanvasSerializer : public RecordSerializer<CanvasRecord> {
public:
    void Deserialize(Engine::Component& component) override;
};

}  // namespace Tolvar
