#pragma once
// Component kinds: every component class has a short class name ("BoxCollider") and a full,
// dot-separated one ("Engine.BoxCollider"). Block descriptions and templates key on both.
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

namespace Engine {

class Component;

// Which per-frame hooks a kind overrides, so the frame loop only visits those that do.
enum ComponentHook : uint32_t {
    HookUpdate = 1u << 0,
    HookLateUpdate = 1u << 1,
    HookFixedUpdate = 1u << 2,
};

struct ComponentKind {
    std::string name;      // short class name
    std::string fullName;  // namespace-qualified, dot-separated
    std::type_index type;
    Component* (*create)();  // nullptr for abstract kinds
    uint32_t hooks;
};

class ComponentKinds {
public:
    // Registers T (idempotent). Without a full name, the C++ name is used with "::" -> ".".
    template <class T>
    static const ComponentKind& Register(std::string_view fullName = {});
    // T's kind, registering it on first use.
    template <class T>
    static const ComponentKind& Of() {
        static const ComponentKind& kind = Register<T>();
        return kind;
    }
    // By short or full class name; nullptr when no such kind was registered.
    static const ComponentKind* Find(std::string_view name);
    static const ComponentKind* Find(std::type_index type);
    static const std::vector<const ComponentKind*>& All();

    // "Tolvar::Application::Car" -> "Tolvar.Application.Car".
    static std::string FullNameOf(const std::type_info& type);
    static std::string ShortNameOf(std::string_view fullName);

private:
    static const ComponentKind& Add(std::type_index type, std::string fullName, Component* (*create)(),
                                    uint32_t hooks);
};

namespace Detail {
// A class overrides a hook when &T::Hook names its own member function; a static member of the
// same name (an event called Update, say) hides the hook without overriding it.
template <class T, class Fn>
constexpr bool Overrides(Fn) {
    return std::is_member_function_pointer_v<Fn> && !std::is_same_v<Fn, void (Component::*)()>;
}
}  // namespace Detail

template <class T>
const ComponentKind& ComponentKinds::Register(std::string_view fullName) {
    static_assert(std::is_base_of_v<Component, T>, "component kinds derive from Engine::Component");
    uint32_t hooks = 0;
    if (Detail::Overrides<T>(&T::Update))
        hooks |= HookUpdate;
    if (Detail::Overrides<T>(&T::LateUpdate))
        hooks |= HookLateUpdate;
    if (Detail::Overrides<T>(&T::FixedUpdate))
        hooks |= HookFixedUpdate;
    Component* (*create)() = nullptr;
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
        create = []() -> Component* { return new T(); };
    }
    return Add(std::type_index(typeid(T)), fullName.empty() ? FullNameOf(typeid(T)) : std::string(fullName),
               create, hooks);
}

}  // namespace Engine
