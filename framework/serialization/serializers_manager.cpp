/*
 * Maps short kind names to factories that create serializers. Register fills the map, and both
 * lookups first call Initialize, so the engine's own serializers are registered on first use. The
 * map and the initialized flag are static state shared by all callers, and Reset clears the two
 * together.
 */
#include "framework/serialization/serializers_manager.h"

#include <stdexcept>
#include <typeindex>

namespace Tolvar {

void RegisterEngineSerializers();  // engine_serializers.cpp

std::unordered_map<std::string, SerializersManager::Entry>& SerializersManager::Registry() {
    static std::unordered_map<std::string, Entry> registry;
    return registry;
}

std::string SerializersManager::KeyOf(std::string_view className) {
    std::string key(className);
    const std::string word = "Serializer";
    // Each search restarts at the front, so a word formed by an erase goes too:
    // "SerialSerializerizer" becomes "Serializer", then an empty key.
    for (size_t at = key.find(word); at != std::string::npos; at = key.find(word)) key.erase(at, word.size());
    return key;
}

void SerializersManager::Register(std::string_view className, Factory factory,
                                  const std::type_info* componentType) {
    const std::string key = KeyOf(className);
    const auto found = Registry().find(key);
    // The same class again (a second boot in one process) is no clash.
    if (found != Registry().end() && found->second.factory == factory &&
        found->second.componentType == componentType)
        return;
    if (!Registry().emplace(key, Entry{factory, componentType}).second)
        throw std::runtime_error("Serializer key " + key + " is registered twice (" + std::string(className) +
                                 ")");
}

void SerializersManager::Initialize() {
    if (initialized)
        return;
    // Set before registering, so a call back into Initialize during registration returns at once
    // instead of recursing.
    initialized = true;
    RegisterEngineSerializers();
}

void SerializersManager::Reset() {
    // The next lookup restores only the engine serializers; others must be registered again by
    // their owners.
    Registry().clear();
    initialized = false;
}

SerializersManager::Factory SerializersManager::GetSerializerType(std::string_view kindName) {
    Initialize();
    // Matches by name alone and ignores any component class the entry is bound to.
    auto it = Registry().find(std::string(kindName));
    if (it == Registry().end())
        throw std::runtime_error("Serializer for " + std::string(kindName) + " not found");
    return it->second.factory;
}

SerializersManager::Factory SerializersManager::GetSerializerType(const Engine::ComponentKind& kind) {
    Initialize();
    auto it = Registry().find(kind.name);
    // An entry without a component class serves any kind of that name; one with a class must match
    // exactly, or the lookup fails as if nothing were registered.
    const bool otherClass = it != Registry().end() && it->second.componentType &&
                            std::type_index(*it->second.componentType) != kind.type;
    if (it == Registry().end() || otherClass)
        throw std::runtime_error("Serializer for " + kind.name + " not found");
    return it->second.factory;
}

}  // namespace Tolvar
