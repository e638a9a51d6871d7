/*
 * Writes the field sets that game records share: the enabled flag goes to the component itself,
 * tag and name to the object that owns it, and two flags to the node.
 */
#include "framework/serialization/serializers/record_apply.h"

#include "engine/core/component.h"
#include "framework/entities/node.h"
#include "framework/serialization/serializers/serializer_assets.h"

namespace Tolvar {

void ApplyBehaviourFields(Engine::Component& component, const BehaviourFields& values) {
    component.SetEnabled(values.enabled);
    ApplyTagAndName(component.Object(), values.tag, values.name);
}

void ApplyEntityFields(Entities::Node& node, const EntityFields& values) {
    node.disableOnStart = values.disableOnStart;
    node.saveTransforms = values.saveTransforms;
}

}  // namespace Tolvar
