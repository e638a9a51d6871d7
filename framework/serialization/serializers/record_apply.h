#pragma once
// Writes of the sets every game record shares (record_parts.h), for game serializers.
#include "framework/serialization/serializers/record_parts.h"

namespace Engine {
class Component;
}  // namespace Engine

namespace Tolvar {

namespace Entities {
class Node;
}  // namespace Entities

// The enabled flag, then tag and name (an empty stored value keeps the object's own). The
// GUI-layout flag has no counterpart in this engine and is kept for round trips only.
void ApplyBehaviourFields(Engine::Component& component, const BehaviourFields& values);
// The node's own flags, written after the class's fields.
void ApplyEntityFields(Entities::Node& node, const EntityFields& values);

}  // namespace Tolvar
