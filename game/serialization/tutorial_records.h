#pragma once
// The stored records of the tutorial's trigger and stop zone (docs/modules/serialization.md,
// "Adding a serializer"). The stop's references name objects of its block.
#include <cstdint>
#include <tuple>

#include "framework/serialization/serializers/record_parts.h"

namespace Tolvar::Application {

struct TutorialTriggerRecord : BehaviourFields, EntityFields {
    static constexpr auto Fields() { return std::tuple_cat(BehaviourFieldSet(), EntityFieldSet()); }
};

struct TutorialStopRecord : BehaviourFields, EntityFields {
    ObjectPath decorations;   // -> entity whose children are coloured
    ObjectPath plane;         // -> entity, the highlighted area
    ObjectPath boundsHelper;  // -> entity whose renderer defines the zone
    int32_t step = 0;

    using R = TutorialStopRecord;
    static constexpr auto Fields() {
        return std::tuple_cat(
            BehaviourFieldSet(),
            std::tuple{MakeField("decorations", &R::decorations), MakeField("plane", &R::plane),
                       MakeField("boundsHelper", &R::boundsHelper), MakeField("step", &R::step)},
            EntityFieldSet());
    }
};

}  // namespace Tolvar::Application
