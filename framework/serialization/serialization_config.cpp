/*
 * Reads the serialization configuration from JSON, checks it and serves it to the masked pools and
 * the kind lookup. Readers go through GetConfig, which loads on first use and caches a plain
 * pointer. That pointer refers either to the resource store's asset or to a configuration handed
 * to SetConfig and kept in Owned. Reset clears both, so the next read loads again.
 */
#include "framework/serialization/serialization_config.h"

#include <stdexcept>

#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/resources/resources.h"
#include "framework/helpers/json.h"

namespace Tolvar {

std::unique_ptr<SerializationRuntimeConfig> SerializationRuntimeConfig::FromJson(std::string_view text,
                                                                                 const std::string& file) {
    const nlohmann::json j = Json::Parse(text, file);
    if (!j.is_object())
        throw DataError(file, "", "the serialization configuration must be a JSON object");
    // Checked before the fields are applied, so a missing list is reported by its own name.
    if (!j.contains("serializationTypes"))
        throw DataError(file, "serializationTypes", "is missing");
    auto c = std::make_unique<SerializationRuntimeConfig>();
    // Strict: a misspelt key here would silently drop a kind or a pool.
    Json::Apply(j, *c, file, JsonMode::Strict);
    for (size_t i = 0; i < c->componentMasksData.size(); ++i) {
        const ComponentMaskData& entry = c->componentMasksData[i];
        const std::string field = "componentMasksData[" + std::to_string(i) + "]";
        // Both ends are allowed: 0 and 10000 pass, -1 and 10001 fail.
        if (entry.startElementsCount < 0 || entry.startElementsCount > maxStartElementsCount)
            throw DataError(file, field + ".startElementsCount",
                            std::to_string(entry.startElementsCount) + " is outside 0.." +
                                std::to_string(maxStartElementsCount));
        // Compares with earlier entries only, so the later of two equals is reported: if entries 0
        // and 3 match, the error names entry 3 and points back to 0. Masks are compared as text,
        // just as the pools are keyed.
        for (size_t k = 0; k < i; ++k)
            if (c->componentMasksData[k].mask == entry.mask)
                throw DataError(file, field + ".mask",
                                "the mask of componentMasksData[" + std::to_string(k) + "] is listed again");
    }
    return c;
}

void SerializationRuntimeConfig::RegisterLoader() {
    // The store reports any failure as a ResourceError naming the file.
    Engine::Resources::RegisterLoader<SerializationRuntimeConfig>(
        {".json"},
        [](const Engine::ResourceFile& file) -> std::unique_ptr<Engine::Asset> {
            return FromJson(file.Text(), file.filePath);
        },
        {}, "SerializationRuntimeConfig");
}

std::unique_ptr<SerializationRuntimeConfig>& SerializationConfigManager::Owned() {
    static std::unique_ptr<SerializationRuntimeConfig> owned;
    return owned;
}

const SerializationRuntimeConfig& SerializationConfigManager::GetConfig() {
    if (!config) {
        // Registers the loader only when none is present, so an early read works without start-up
        // having done it.
        if (!Engine::Resources::HasLoader(typeid(SerializationRuntimeConfig), ".json"))
            SerializationRuntimeConfig::RegisterLoader();
        config = Engine::Resources::Load<SerializationRuntimeConfig>(ConfigPath);
        if (!config)
            throw std::runtime_error(std::string("Serialization configuration ") + ConfigPath + " not found");
    }
    return *config;
}

std::vector<const Engine::ComponentKind*> SerializationConfigManager::GetSerializationTypes() {
    std::vector<const Engine::ComponentKind*> kinds;
    for (const std::string& name : GetConfig().serializationTypes) {
        const Engine::ComponentKind* k = FindKind(name);
        if (!k)
            Engine::Log::Warning("Serialization configuration names an unknown component kind ", name);
        // An unknown name still takes its place as null. Skipping it would shift every later kind
        // to another mask bit: in A, unknown, C, the kind C must stay at position 2.
        kinds.push_back(k);
    }
    return kinds;
}

const Engine::ComponentKind* SerializationConfigManager::FindKind(std::string_view name) {
    // Called only for its effect of registering the kind; the result is not needed.
    Engine::ComponentKinds::Of<Engine::Transform>();
    return Engine::ComponentKinds::Find(name);
}

const std::vector<SerializationRuntimeConfig::ComponentMaskData>&
SerializationConfigManager::GetComponentsMasksData() {
    return GetConfig().componentMasksData;
}

std::vector<std::string> SerializationConfigManager::GetComponentsMasks() {
    std::vector<std::string> masks;
    for (const auto& m : GetComponentsMasksData()) masks.push_back(m.mask);
    return masks;
}

// Destroys the configuration set before, so references obtained from it through GetConfig become
// invalid. Passing null makes the next GetConfig load the stored file.
void SerializationConfigManager::SetConfig(std::unique_ptr<SerializationRuntimeConfig> c) {
    Owned() = std::move(c);
    config = Owned().get();
}

// Pools already created from the old configuration are not touched; they have their own reset.
void SerializationConfigManager::Reset() {
    Owned().reset();
    config = nullptr;
}

}  // namespace Tolvar
