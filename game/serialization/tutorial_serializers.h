/*
 * Binds the two tutorial records to serializers whose Deserialize expects exactly the matching
 * component type, TutorialTrigger or TutorialStop.
 */
#pragma once
#include "framework/serialization/base_serializer.h"
#include "game/serialization/tutorial_records.h"

namespace Tolvar::Application {

class TutorialTriggerSerializer : public RecordSerializer<TutorialTriggerRecord> {
public:
    void Deserialize(Engine::Component& component) override;
};

class TutorialStopSerializer : public RecordSerializer<TutorialStopRecord> {
public:
    void Deserialize(Engine::Component& component) override;
};

}  // namespace Tolvar::Application
