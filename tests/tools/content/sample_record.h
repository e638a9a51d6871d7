#pragma once
// A record shaped like a game class's: the behaviour set, references, an asset path, an enum by
// word, a nested engine record, and the entity set last.
#include "framework/serialization/serializers/engine_records.h"
#include "framework/serialization/serializers/record_parts.h"
#include "framework/serialization/serializers/renderer_records.h"

namespace ContentTest {

struct SampleRecord : Tolvar::BehaviourFields, Tolvar::EntityFields {
    Tolvar::ObjectPath collider;
    Tolvar::ObjectPaths launch;
    std::string soundFilePath;
    float particleOffset = 0.5f;
    Engine::LightShadows shadows = Engine::LightShadows::None;
    Tolvar::SpringData spring;
    Engine::Color tint = Engine::Color::White();

    using S = SampleRecord;
    static constexpr auto Fields() {
        using Tolvar::MakeField;
        return std::tuple_cat(
            BehaviourFieldSet(),
            std::tuple{MakeField("collider", &S::collider), MakeField("launch", &S::launch),
                       MakeField("soundFilePath", &S::soundFilePath),
                       MakeField("particleOffset", &S::particleOffset), MakeField("shadows", &S::shadows),
                       MakeField("spring", &S::spring), MakeField("tint", &S::tint)},
            EntityFieldSet());
    }
};

}  // namespace ContentTest
