#pragma once
// Serializers of the lucky box and its spawn point.
#include "framework/serialization/base_serializer.h"
#include "game/serialization/block_marker_serializers.h"
#include "game/serialization/lucky_box_record.h"

namespace Tolvar::Application {

class LuckyBoxSerializer : public RecordSerializer<LuckyBoxRecord> {
public:
    void Deserialize(Engine::Component& component) override;
};

class LuckyBoxSpawnPointSerializer : public NodeSerializer {};

}  // namespace Tolvar::Application
