#pragma once
// The stored record of the coin pick-up (docs/modules/serialization.md, "Adding a serializer").
// `dolar` (the spinning model) is spelt as the stored data spells it; absent, the coin takes its
// child named "dolar".
#include <tuple>

#include "framework/serialization/serializers/record_parts.h"

namespace Tolvar::Application {

struct CoinRecord : BehaviourFields, EntityFields {
    ObjectPath dolar;  // -> Node

    using R = CoinRecord;
    static constexpr auto Fields() {
        return std::tuple_cat(BehaviourFieldSet(), std::tuple{MakeField("dolar", &R::dolar)},
                              EntityFieldSet());
    }
};

}  // namespace Tolvar::Application
