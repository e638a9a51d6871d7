/*
 * Declares the serializer that reads a coin record and writes it into the coin.
 */
#pragma once
#include "framework/serialization/base_serializer.h"
#include "game/serialization/coin_record.h"

namespace Tolvar::Application {

class CoinSerializer : public RecordSerializer<CoinRecord> {
public:
    void Deserialize(Engine::Component& component) override;
};

}  // namespace Tolvar::Application
