/*
 * A process-wide registry of component kinds, found by C++ type or by name. Add takes a type's
 * full dotted name, derives the short one and stores the kind under both; the Find calls then look
 * it up and return null for an unknown one. Kinds are not removed once added.
 */
#include "engine/core/kind.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <unordered_map>

namespace Engine {

namespace {
struct Registry {
    // Each kind has its own heap allocation, so the pointers in the other containers stay valid as
    // this vector grows.
    std::vector<std::unique_ptr<ComponentKind>> owned;
    std::vector<const ComponentKind*> all;
    std::unordered_map<std::type_index, const ComponentKind*> byType;
    std::unordered_map<std::string, const ComponentKind*> byName;
};
Registry& Reg() {
    static Registry r;
    return r;
}
}  // namespace

std::string ComponentKinds::FullNameOf(const std::type_info& type) {
    int status = 0;
    // The returned buffer comes from malloc, hence the free below; on failure it is null and the
    // raw type name is used.
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = (status == 0 && demangled) ? demangled : type.name();
    std::free(demangled);
    std::string out;
    out.reserve(name.size());
    for (size_t i = 0; i < name.size(); ++i) {
        // Each "::" becomes one dot, so "Engine::AudioSource" turns into "Engine.AudioSource".
        if (name[i] == ':' && i + 1 < name.size() && name[i + 1] == ':') {
            out.push_back('.');
            ++i;
        } else {
            out.push_back(name[i]);
        }
    }
    return out;
}

std::string ComponentKinds::ShortNameOf(std::string_view fullName) {
    // The last dot outside template arguments.
    int depth = 0;
    size_t cut = std::string_view::npos;
    for (size_t i = 0; i < fullName.size(); ++i) {
        // Depth keeps dots inside template arguments from cutting the name: "A.Box<B.Item>" gives
        // "Box<B.Item>".
        if (fullName[i] == '<')
            ++depth;
        else if (fullName[i] == '>')
            --depth;
        else if (fullName[i] == '.' && depth == 0)
            cut = i;
    }
    return std::string(cut == std::string_view::npos ? fullName : fullName.substr(cut + 1));
}

const ComponentKind& ComponentKinds::Add(std::type_index type, std::string fullName, Component* (*create)(),
                                         uint32_t hooks) {
    auto& r = Reg();
    // Adding a type again returns the first record and ignores the new arguments.
    if (auto it = r.byType.find(type); it != r.byType.end())
        return *it->second;
    // Braced initialisers run left to right, so the short name is derived before fullName is moved
    // away.
    auto kind = std::make_unique<ComponentKind>(
        ComponentKind{ShortNameOf(fullName), std::move(fullName), type, create, hooks});
    const ComponentKind* k = kind.get();
    r.owned.push_back(std::move(kind));
    r.all.push_back(k);
    r.byType.emplace(type, k);
    // A full name is unique; a short name keeps its first owner.
    r.byName.emplace(k->fullName, k);
    r.byName.emplace(k->name, k);
    return *k;
}

const ComponentKind* ComponentKinds::Find(std::string_view name) {
    auto& r = Reg();
    auto it = r.byName.find(std::string(name));
    return it == r.byName.end() ? nullptr : it->second;
}

const ComponentKind* ComponentKinds::Find(std::type_index type) {
    auto& r = Reg();
    auto it = r.byType.find(type);
    return it == r.byType.end() ? nullptr : it->second;
}

const std::vector<const ComponentKind*>& ComponentKinds::All() {
    return Reg().all;
}

}  // namespace Engine
