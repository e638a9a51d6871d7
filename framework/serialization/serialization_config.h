#pragma once
// The serialization configuration ("Settings/config.serialization"): the ordered list of component
// kinds a block element may carry (a kind's position is its mask bit) and the masked pools to
// create at start.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/kind.h"
#include "framework/helpers/fields.h"

namespace Tolvar {

class SerializationRuntimeConfig : public Engine::Asset {
public:
    // No masked pool starts with more objects than this: a count past it is a typing error that
    // would otherwise build for minutes and run out of memory.
    static constexpr int32_t maxStartElementsCount = 10000;

    struct ComponentMaskData {
        std::string mask;
        int32_t startElementsCount = 0;
        static constexpr auto Fields() {
            return std::tuple{MakeField("mask", &ComponentMaskData::mask),
                              MakeField("startElementsCount", &ComponentMaskData::startElementsCount)};
        }
    };

    bool enableCombine = false;
    std::vector<std::string> serializationTypes;
    std::vector<ComponentMaskData> componentMasksData;

    static constexpr auto Fields() {
        return std::tuple{MakeField("enableCombine", &SerializationRuntimeConfig::enableCombine),
                          MakeField("serializationTypes", &SerializationRuntimeConfig::serializationTypes),
                          MakeField("componentMasksData", &SerializationRuntimeConfig::componentMasksData)};
    }

    // Strict; a start count outside 0..maxStartElementsCount or a mask listed twice fails naming
    // the file and the entry.
    static std::unique_ptr<SerializationRuntimeConfig> FromJson(std::string_view text,
                                                                const std::string& file);
    static void RegisterLoader();
};

class SerializationConfigManager {
public:
    static constexpr const char* ConfigPath = "Settings/config.serialization";

    // Loaded from the resource store on first call and kept; throws when it is missing.
    static const SerializationRuntimeConfig& GetConfig();
    // Each configured name resolved to its kind by full class name (nullptr when unresolvable).
    static std::vector<const Engine::ComponentKind*> GetSerializationTypes();
    // A kind by short or full name. The engine's transform kind would otherwise register only
    // with the first scene object, and a table read before that would lack it for the whole run.
    static const Engine::ComponentKind* FindKind(std::string_view name);
    static const std::vector<SerializationRuntimeConfig::ComponentMaskData>& GetComponentsMasksData();
    static std::vector<std::string> GetComponentsMasks();

    // Tests and tools: use this configuration instead of the stored one.
    static void SetConfig(std::unique_ptr<SerializationRuntimeConfig> config);
    static void Reset();

private:
    static inline const SerializationRuntimeConfig* config = nullptr;
    static std::unique_ptr<SerializationRuntimeConfig>& Owned();
};

}  // namespace Tolvar
