/*
 * Declares the serializer that is itself a camera trigger record and fills a live trigger from it.
 */
#pragma once
#include "framework/serialization/base_serializer.h"
#include "game/serialization/camera_trigger_record.h"

namespace Tolvar::Application {

class CameraTriggerSerializer : public RecordSerializer<CameraTriggerRecord> {
public:
    void Deserialize(Engine::Component& component) override;
};

}  // namespace Tolvar::Application
