#pragma once
// Field tables: how a record type names its fields for the Yaml and Json helpers, without
// reflection. A record declares, in declaration order,
//
//   static constexpr auto Fields() {
//       return std::tuple{Tolvar::MakeField("volume", &Reference::volume), ...};
//   }
//
// A derived record appends its own to its base's: std::tuple_cat(Base::Fields(), std::tuple{...}).
// Enums are written by name when EnumNames<E> is specialised, else as their number.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace Tolvar {

template <class C, class M>
struct Field {
    std::string_view name;
    M C::*member;
    using Type = M;
};

template <class C, class M>
constexpr Field<C, M> MakeField(std::string_view name, M C::*member) {
    return {name, member};
}

template <class T>
concept Record = requires {
    T::Fields();
};

// Specialise with `static constexpr std::array<std::pair<std::string_view, E>, N> values{...}`.
template <class E>
struct EnumNames;

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires {
    EnumNames<E>::values;
};

template <class E>
constexpr const std::string_view* EnumName(E value) {
    for (const auto& entry : EnumNames<E>::values)
        if (entry.second == value)
            return &entry.first;
    return nullptr;
}

template <class E>
constexpr const E* EnumValue(std::string_view name) {
    for (const auto& entry : EnumNames<E>::values)
        if (entry.first == name)
            return &entry.second;
    return nullptr;
}

template <class T>
struct IsVector : std::false_type {};
template <class V, class A>
struct IsVector<std::vector<V, A>> : std::true_type {};

template <class T>
struct IsArray : std::false_type {};
template <class V, size_t N>
struct IsArray<std::array<V, N>> : std::true_type {};

// An optional field is absent until set: readers leave it empty when the text does not name it,
// writers leave it out while it is empty.
template <class T>
struct IsOptional : std::false_type {};
template <class V>
struct IsOptional<std::optional<V>> : std::true_type {};

// Calls fn(field) for every field of T, in declaration order.
template <Record T, class Fn>
void ForEachField(Fn&& fn) {
    std::apply([&](const auto&... field) { (fn(field), ...); }, T::Fields());
}

// Calls fn(field, index) for every field of T, in declaration order.
template <Record T, class Fn>
void ForEachFieldIndexed(Fn&& fn) {
    size_t index = 0;
    std::apply([&](const auto&... field) { (fn(field, index++), ...); }, T::Fields());
}

template <Record T>
constexpr size_t FieldCount() {
    return std::tuple_size_v<decltype(T::Fields())>;
}

// True when T has a field of that name.
template <Record T>
bool HasField(std::string_view name) {
    bool found = false;
    ForEachField<T>([&](const auto& field) { found = found || field.name == name; });
    return found;
}

}  // namespace Tolvar
