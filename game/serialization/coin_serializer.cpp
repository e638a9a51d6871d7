/*
 * Writes a coin record into the live coin entity.
 */
#include "game/serialization/coin_serializer.h"

#include "framework/entities/node.h"
#include "framework/serialization/serializers/record_apply.h"
#include "game/entities/coin/coin.h"

namespace Tolvar::Application {

void CoinSerializer::Deserialize(Engine::Component& component) {
    auto& coin = static_cast<Entities::Coin&>(component);
    ApplyBehaviourFields(coin, *this);
    // A reference that does not resolve leaves coin.dolar as it was, where a plain assignment
    // would overwrite it with null.
    if (::Tolvar::Entities::Node* model = Resolve<::Tolvar::Entities::Node>(dolar))
        coin.dolar = model;
    ApplyEntityFields(coin, *this);
}

}  // namespace Tolvar::Application
