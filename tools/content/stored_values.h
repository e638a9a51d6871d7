#pragma once
// Component records written through the same field tables the game's serializers read (any
// record type with `static constexpr auto Fields()`: framework/serialization/serializers/
// *_records.h, game/serialization/*_record.h), so a stored key exists once, in the table.
//
//   StoredValues<WheelColliderRecord> wheel;
//   wheel.Set(&WheelColliderRecord::radius, 0.38f).Set(&WheelColliderRecord::name, "wheel_FL");
//   element.components.push_back({"Engine.WheelCollider", wheel.ToJson()});
//
// Only the fields set (or read from a source) are written; the others keep the record's
// defaults when the game reads them, so each default lives in the record alone. Values are written
// as block descriptions store them: floats as the shortest text that reads back as the same
// float, enumerations as integers, vectors, quaternions and colours as objects, references as
// {"path": [..]}, nested records with all their fields.
//
// ReadStoredValues reads a source's `values` mapping through the table: an unknown key, a value
// of the wrong type or an unsafe asset path (a field named "...Path") stops the build, naming
// the file and the field.
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/color.h"
#include "engine/core/matrix.h"
#include "engine/core/quaternion.h"
#include "engine/core/vector.h"
#include "framework/helpers/fields.h"
#include "framework/serialization/serializers/record_parts.h"
#include "tools/content/output_folder.h"
#include "tools/content/source_fields.h"

namespace Tolvar::Tools {

namespace StoredDetail {

using nlohmann::json;

inline json Number(float v) {
    if (!std::isfinite(v))
        throw std::invalid_argument("a stored float must be finite");
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text - 1, v).ptr;
    *end = '\0';
    return json(std::strtod(text, nullptr));
}

template <class V>
json Write(const V& v) {
    if constexpr (std::is_same_v<V, bool> || std::is_same_v<V, std::string>) {
        return json(v);
    } else if constexpr (std::is_floating_point_v<V>) {
        return Number(static_cast<float>(v));
    } else if constexpr (std::is_integral_v<V>) {
        return json(v);
    } else if constexpr (std::is_enum_v<V>) {
        return json(static_cast<std::underlying_type_t<V>>(v));
    } else if constexpr (std::is_same_v<V, Engine::Vector2>) {
        return json{{"x", Number(v.x)}, {"y", Number(v.y)}};
    } else if constexpr (std::is_same_v<V, Engine::Vector3>) {
        return json{{"x", Number(v.x)}, {"y", Number(v.y)}, {"z", Number(v.z)}};
    } else if constexpr (std::is_same_v<V, Engine::Vector4> || std::is_same_v<V, Engine::Quaternion>) {
        return json{{"x", Number(v.x)}, {"y", Number(v.y)}, {"z", Number(v.z)}, {"w", Number(v.w)}};
    } else if constexpr (std::is_same_v<V, Engine::Color>) {
        return json{{"r", Number(v.r)}, {"g", Number(v.g)}, {"b", Number(v.b)}, {"a", Number(v.a)}};
    } else if constexpr (std::is_same_v<V, Engine::Matrix4x4>) {
        json out = json::array();
        for (float x : v.m) out.push_back(Number(x));
        return out;
    } else if constexpr (IsVector<V>::value || IsArray<V>::value) {
        json out = json::array();
        for (const auto& item : v) out.push_back(Write(item));
        return out;
    } else if constexpr (IsOptional<V>::value) {
        return v ? Write(*v) : json();
    } else if constexpr (Record<V>) {
        json out = json::object();
        ForEachField<V>([&](const auto& field) {
            if constexpr (IsOptional<typename std::decay_t<decltype(field)>::Type>::value)
                if (!(v.*(field.member)))
                    return;
            out[std::string(field.name)] = Write(v.*(field.member));
        });
        return out;
    } else {
        static_assert(sizeof(V) == 0, "no stored form for this field type");
    }
}

// Reads the source value of `key` into `out` by its C++ type.
template <class V>
void Read(SourceFields& f, const std::string& key, std::string_view fieldName, V& out);

inline std::vector<int32_t> ReadPath(SourceFields& f, const std::string& key, const YAML::Node& n) {
    if (!n.IsSequence())
        f.Fail(key, "expected an index path such as [0, 2] ([-1]: the block root)");
    std::vector<int32_t> path;
    for (const YAML::Node& i : n) {
        try {
            path.push_back(i.as<int32_t>());
        } catch (const YAML::Exception&) {
            f.Fail(key, "expected an index path of whole numbers");
        }
        if (path.back() < -1 || (path.back() == -1 && n.size() != 1))
            f.Fail(key, "an index path holds child indices from 0, or is [-1] alone");
    }
    return path;
}

template <class V>
void Read(SourceFields& f, const std::string& key, std::string_view fieldName, V& out) {
    if constexpr (std::is_same_v<V, bool>) {
        out = f.Bool(key, out);
    } else if constexpr (std::is_floating_point_v<V>) {
        out = f.Float(key);
    } else if constexpr (std::is_integral_v<V>) {
        const int v = f.Int(key);
        if (std::is_unsigned_v<V> && v < 0)
            f.Fail(key, "must not be negative");
        out = static_cast<V>(v);
    } else if constexpr (std::is_same_v<V, std::string>) {
        out = f.String(key);
        // A model's piece is named after the model's path: "Models/pickups%Coin".
        const std::string file = out.substr(0, out.find('%'));
        const std::string piece = out.find('%') == std::string::npos ? "" : out.substr(out.find('%') + 1);
        if (fieldName.ends_with("Path") && !out.empty() &&
            (!OutputFolder::IsSafeRelativePath(file) || (!piece.empty() && !OutputFolder::IsSafeRelativePath(piece))))
            f.Fail(key, "'" + out + "' must be a resource path such as \"Materials/Props\"");
    } else if constexpr (NamedEnum<V>) {
        std::vector<std::string> words;
        for (const auto& [word, value] : EnumNames<V>::values) words.emplace_back(word);
        out = *EnumValue<V>(f.Choice(key, words));
    } else if constexpr (std::is_enum_v<V>) {
        out = static_cast<V>(f.Int(key));
    } else if constexpr (std::is_same_v<V, Engine::Vector3>) {
        out = f.Vector(key);
    } else if constexpr (std::is_same_v<V, Engine::Vector2> || std::is_same_v<V, Engine::Vector4>) {
        constexpr size_t n = std::is_same_v<V, Engine::Vector2> ? 2 : 4;
        const std::vector<float> v = f.Floats(key);
        if (v.size() != n)
            f.Fail(key, "expected a list of " + std::to_string(n) + " numbers");
        float* to = &out.x;
        for (size_t i = 0; i < n; ++i) to[i] = v[i];
    } else if constexpr (std::is_same_v<V, Engine::Quaternion>) {
        const Engine::Vector3 euler = f.Vector(key);  // degrees, as everywhere in the sources
        out = Engine::Quaternion::Euler(euler.x, euler.y, euler.z);
    } else if constexpr (std::is_same_v<V, Engine::Color>) {
        // "#RRGGBB[AA]": four decimals keep every 8-bit step.
        const Engine::Color c = f.ColorValue(key);
        auto tidy = [](float x) { return static_cast<float>(std::round(x * 1e4) / 1e4); };
        out = {tidy(c.r), tidy(c.g), tidy(c.b), tidy(c.a)};
    } else if constexpr (std::is_same_v<V, Engine::Matrix4x4>) {
        const std::vector<float> v = f.Floats(key);
        if (v.size() != 16)
            f.Fail(key, "expected 16 numbers, column-major");
        for (size_t i = 0; i < 16; ++i) out.m[i] = v[i];
    } else if constexpr (std::is_same_v<V, std::vector<float>>) {
        out = f.Floats(key);
    } else if constexpr (std::is_same_v<V, ObjectPath>) {
        out.path = ReadPath(f, key, f.Raw(key));
    } else if constexpr (IsOptional<V>::value) {
        typename V::value_type value{};
        Read(f, key, fieldName, value);
        out = std::move(value);
    } else if constexpr (IsVector<V>::value) {
        using Item = typename V::value_type;
        static_assert(std::is_same_v<Item, ObjectPath>,
                      "lists in sources are lists of numbers or of index paths");
        const YAML::Node list = f.Raw(key);
        if (!list.IsSequence())
            f.Fail(key, "expected a list of index paths");
        V items;
        for (size_t i = 0; i < list.size(); ++i)
            items.push_back({ReadPath(f, key + "[" + std::to_string(i) + "]", list[i])});
        out = std::move(items);
    } else if constexpr (Record<V>) {
        SourceFields child = f.Child(key);
        for (const std::string& k : child.Keys()) {
            bool known = false;
            ForEachField<V>([&](const auto& field) {
                if (known || field.name != k)
                    return;
                known = true;
                Read(child, k, field.name, out.*(field.member));
            });
            if (!known)
                child.Fail(k, "no such field");
        }
        child.Finish();
    } else {
        static_assert(sizeof(V) == 0, "no source form for this field type");
    }
}

}  // namespace StoredDetail

template <Record R>
class StoredValues {
public:
    // Sets a field of R's table and marks it written.
    template <class C, class M>
    requires std::is_base_of_v<C, R> StoredValues& Set(M C::*member, std::type_identity_t<M> value) {
        written.at(IndexOf(member)) = true;
        values.*member = std::move(value);
        return *this;
    }

    const R& Values() const { return values; }
    bool IsWritten(std::string_view name) const {
        bool is = false;
        ForEachFieldIndexed<R>(
            [&](const auto& field, size_t i) { is = is || (field.name == name && written[i]); });
        return is;
    }

    // The written fields by their stored names.
    nlohmann::json ToJson() const {
        nlohmann::json out = nlohmann::json::object();
        ForEachFieldIndexed<R>([&](const auto& field, size_t i) {
            if (written[i])
                out[std::string(field.name)] = StoredDetail::Write(values.*(field.member));
        });
        return out;
    }

    // Reads every key of `source` through R's table; `kind` names the component in messages.
    void Read(SourceFields& source, const std::string& kind) {
        for (const std::string& key : source.Keys()) {
            bool known = false;
            ForEachFieldIndexed<R>([&](const auto& field, size_t i) {
                if (known || field.name != key)
                    return;
                known = true;
                StoredDetail::Read(source, key, field.name, values.*(field.member));
                written[i] = true;
            });
            if (!known)
                source.Fail(key, kind + " stores no value '" + key + "' (it stores: " + FieldNames() + ")");
        }
        source.Finish();
    }

    static std::string FieldNames() {
        std::string names;
        ForEachField<R>(
            [&](const auto& field) { names += (names.empty() ? "" : ", ") + std::string(field.name); });
        return names;
    }

private:
    template <class C, class M>
    static size_t IndexOf(M C::*member) {
        size_t index = FieldCount<R>();
        ForEachFieldIndexed<R>([&](const auto& field, size_t i) {
            if constexpr (std::is_same_v<typename std::decay_t<decltype(field)>::Type, M>) {
                M R::*a = field.member;
                M R::*b = member;
                if (a == b)
                    index = i;
            }
        });
        if (index == FieldCount<R>())
            throw std::logic_error("a member that is not in the record's field table was set");
        return index;
    }

    R values{};
    std::vector<bool> written = std::vector<bool>(FieldCount<R>(), false);
};

}  // namespace Tolvar::Tools
