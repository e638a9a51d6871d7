#pragma once
// The registry of serializer classes, keyed by the component kind's short name: the class name
// with every "Serializer" removed (BoxColliderSerializer -> BoxCollider).
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <unordered_map>

#include "engine/core/kind.h"
#include "framework/serialization/base_serializer.h"

namespace Tolvar {

class SerializersManager {
public:
    using Factory = std::unique_ptr<BaseSerializer> (*)();

    // Registers a serializer class under its class name; a second class with the same key fails
    // (the same class again is ignored).
    // With a component class, the serializer serves only kinds of exactly that class: two kinds
    // may share a short name (the engine's Camera and an entity called Camera), and values meant
    // for one must never be written into the other.
    static void Register(std::string_view serializerClassName, Factory factory,
                         const std::type_info* componentType = nullptr);
    template <class T>
    static void Register(std::string_view serializerClassName) {
        Register(serializerClassName,
                 []() -> std::unique_ptr<BaseSerializer> { return std::make_unique<T>(); });
    }
    template <class T, class TComponent>
    static void RegisterFor(std::string_view serializerClassName) {
        Register(
            serializerClassName, []() -> std::unique_ptr<BaseSerializer> { return std::make_unique<T>(); },
            &typeid(TComponent));
    }
    // The factory for this kind; throws "Serializer for <name> not found".
    static Factory GetSerializerType(const Engine::ComponentKind& componentType);
    static Factory GetSerializerType(std::string_view kindName);
    // Registers every serializer of the framework (engine kinds) once; the game adds its own.
    static void Initialize();
    static void Reset();

    static std::string KeyOf(std::string_view serializerClassName);

private:
    struct Entry {
        Factory factory;
        const std::type_info* componentType;
    };
    static std::unordered_map<std::string, Entry>& Registry();
    static inline bool initialized = false;
};

}  // namespace Tolvar
