/*
 * Writes the loaded camera trigger record into the live trigger, between the behaviour and entity
 * sets.
 */
#include "game/serialization/camera_trigger_serializer.h"

#include "framework/serialization/serializers/record_apply.h"
#include "game/entities/camera/camera_trigger.h"

namespace Tolvar::Application {

void CameraTriggerSerializer::Deserialize(Engine::Component& component) {
    auto& trigger = static_cast<Entities::CameraTrigger&>(component);
    ApplyBehaviourFields(trigger, *this);
    trigger.restoreToDefault = restoreToDefault;
    trigger.offset = offset;
    trigger.rotation = rotation;
    trigger.fov = fov;
    trigger.time = time;
    // The record holds the ease as a plain number, so renumbering Engine::Ease would change what
    // stored triggers do.
    trigger.easing = static_cast<Engine::Ease>(easing);
    ApplyEntityFields(trigger, *this);
}

}  // namespace Tolvar::Application
