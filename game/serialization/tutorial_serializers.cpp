/*
 * Fills the tutorial's trigger and stop components from their records, in the order behaviour
 * fields, own fields, entity fields.
 */
#include "game/serialization/tutorial_serializers.h"

#include "framework/entities/node.h"
#include "framework/serialization/serializers/record_apply.h"
#include "game/entities/tutorial/tutorial_stop.h"
#include "game/entities/tutorial/tutorial_trigger.h"

namespace Tolvar::Application {

using Node = ::Tolvar::Entities::Node;

// The trigger has no fields of its own, so only the two shared sets are applied.
void TutorialTriggerSerializer::Deserialize(Engine::Component& component) {
    auto& trigger = static_cast<Entities::Tutorial::TutorialTrigger&>(component);
    ApplyBehaviourFields(trigger, *this);
    ApplyEntityFields(trigger, *this);
}

void TutorialStopSerializer::Deserialize(Engine::Component& component) {
    auto& stop = static_cast<Entities::Tutorial::TutorialStop&>(component);
    ApplyBehaviourFields(stop, *this);
    // Absent references leave the stop's own parts (its children of those names).
    if (Node* n = Resolve<Node>(decorations))
        stop.decorations = n;
    if (Node* n = Resolve<Node>(plane))
        stop.plane = n;
    if (Node* n = Resolve<Node>(boundsHelper))
        stop.boundsHelper = n;
    // Unlike the references, step is copied unconditionally, so a record still at its starting 0
    // overwrites the stop's value.
    stop.step = step;
    ApplyEntityFields(stop, *this);
}

}  // namespace Tolvar::Application
