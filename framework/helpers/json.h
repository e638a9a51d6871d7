/*
 * Converts between JSON text and C++ values by choosing a branch at compile time from the value's
 * type and recursing through field tables, lists and optionals. On the way in, Json parses the
 * text, Apply() builds one JsonContext, and Read() walks document and value together, sharing that
 * context for the path, the mode and the problem count. On the way out, Write() builds a document
 * that Serialize() turns into text. Read() and Write() have matching branches, so a new field type
 * needs one in both.
 */
#pragma once
// JSON text to and from C++ records (field tables, see fields.h).
//
// Mapping rules:
//  - a member whose name is no field of the record is ignored (Strict mode: an error);
//  - a member of the wrong type is logged and leaves that field as it was (Strict mode: an
//    error naming the source and the field);
//  - fields the text does not name keep their values, so Overwrite() changes only what it names;
//  - malformed text throws DataError from Deserialize, and changes nothing through Overwrite.
// Vectors are objects {"x":..,"y":..,"z":..} (arrays of numbers are accepted too), colours
// {"r","g","b","a"}, named enums their name (or number), lists arrays; an empty optional field is
// left out.
#include <array>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/color.h"
#include "engine/core/matrix.h"
#include "engine/core/vector.h"
#include "framework/helpers/data_error.h"
#include "framework/helpers/fields.h"

namespace Tolvar {

enum class JsonMode { Lenient, Strict };

// Travels by reference through one whole read; Apply() makes a fresh one for each call.
struct JsonContext {
    std::string source;  // file or origin named in messages
    JsonMode mode = JsonMode::Lenient;
    std::string path;    // the field being read ("menu.distance", "list[2]")
    int problems = 0;

    // Lenient: logs and returns false. Strict: throws DataError.
    bool Problem(const std::string& what);
};

namespace JsonDetail {

using nlohmann::json;

// Extends the context's path while one member or element is read and cuts it back on destruction,
// which also happens when a Strict error unwinds. With the path "list", index 2 makes it
// "list[2]", and the destructor resizes it to the 4 characters it had before. Scopes must
// therefore end in reverse order, as locals do.
class PathScope {
public:
    PathScope(JsonContext& context, std::string_view name) : context(context), size(context.path.size()) {
        // No dot at the top level, so the first name stands alone.
        if (!context.path.empty()) context.path += '.';
        context.path += name;
    }
    PathScope(JsonContext& context, size_t index) : context(context), size(context.path.size()) {
        context.path += '[' + std::to_string(index) + ']';
    }
    ~PathScope() { context.path.resize(size); }

private:
    JsonContext& context;
    size_t size;
};

// Declared ahead because ReadRecord() calls it for the fields and it calls ReadRecord() for nested
// records.
template <class V>
bool Read(const json& j, V& out, JsonContext& context);

// A JSON number as a finite float or double; one beyond the type's range is a problem, never inf.
template <class F>
bool ReadNumber(const json& j, F& out, JsonContext& context) {
    // Checked as a double before narrowing: 1e39 fits a double but exceeds the float maximum of
    // about 3.4e38, and casting it to float would be undefined.
    const double v = j.get<double>();
    if (!std::isfinite(v) || std::fabs(v) > static_cast<double>(std::numeric_limits<F>::max()))
        return context.Problem("number " + j.dump() + " is out of range");
    out = static_cast<F>(v);
    return true;
}

// Reads count consecutive floats starting at out, at most 4 because of the local buffer. An array
// must hold exactly count numbers, while an object may name only some: {"y": 5} over (1, 2, 3)
// gives (1, 5, 3). The values are gathered in a copy and stored at the end, so one bad component
// changes nothing.
inline bool ReadFloats(const json& j, float* out, const char* const* names, int count, JsonContext& context,
                       const char* what) {
    float values[4];
    for (int i = 0; i < count; ++i) values[i] = out[i];
    if (j.is_array()) {
        if (static_cast<int>(j.size()) != count) return context.Problem(std::string("expects ") + what);
        for (int i = 0; i < count; ++i) {
            if (!j[i].is_number()) return context.Problem(std::string("expects ") + what);
            if (!ReadNumber(j[i], values[i], context)) return false;
        }
    } else if (j.is_object()) {
        for (int i = 0; i < count; ++i) {
            const auto it = j.find(names[i]);
            if (it == j.end()) continue;
            if (!it->is_number()) return context.Problem(std::string("expects ") + what);
            if (!ReadNumber(*it, values[i], context)) return false;
        }
    } else {
        return context.Problem(std::string("expects ") + what);
    }
    for (int i = 0; i < count; ++i) out[i] = values[i];
    return true;
}

// Fields are handled one by one: in Lenient mode a bad one is reported and the others are still
// stored, so false does not mean that the record is unchanged.
template <class R>
bool ReadRecord(const json& j, R& out, JsonContext& context) {
    if (!j.is_object()) return context.Problem("expects an object");
    bool ok = true;
    ForEachField<R>([&](const auto& field) {
        const auto it = j.find(field.name);
        if (it == j.end()) return;
        PathScope scope(context, field.name);
        // Read() stands to the left of && so that an earlier failure does not skip this field.
        ok = Read(*it, out.*(field.member), context) && ok;
    });
    if (context.mode == JsonMode::Strict) {
        for (auto it = j.begin(); it != j.end(); ++it) {
            // Members starting with $ are let through even in Strict mode.
            if (HasField<R>(it.key()) || it.key().starts_with('$')) continue;
            PathScope scope(context, it.key());
            ok = context.Problem("no such field") && ok;
        }
    }
    return ok;
}

// Stores the value if it fits V, otherwise reports a problem and returns false. Except for
// records, which may be partly filled, out is then as it was. The order of the branches matters:
// bool must come before the integral test, which it would also pass.
template <class V>
bool Read(const json& j, V& out, JsonContext& context) {
    if constexpr (std::is_same_v<V, bool>) {
        if (!j.is_boolean()) return context.Problem("expects a bool");
        out = j.get<bool>();
    } else if constexpr (std::is_integral_v<V>) {
        // A number written with a fraction, even 3.0, is no integer to the parser and is refused.
        if (!j.is_number_integer()) return context.Problem("expects an integer");
        // The parser stores non-negative integers as unsigned, so values beyond the int64_t range
        // are compared without wrapping. For a uint8_t, 300 exceeds 255 and is refused.
        if (j.is_number_unsigned()) {
            const auto v = j.get<uint64_t>();
            if (v > static_cast<uint64_t>(std::numeric_limits<V>::max())) return context.Problem("integer out of range");
            out = static_cast<V>(v);
        } else {
            const auto v = j.get<int64_t>();
            // The upper limit is compared as unsigned because the maximum of uint64_t does not fit
            // int64_t, and v > 0 keeps negative numbers from turning into huge ones there. For a
            // uint8_t, -1 is below the minimum 0 and is refused.
            if (v < static_cast<int64_t>(std::numeric_limits<V>::min()) ||
                (v > 0 && static_cast<uint64_t>(v) > static_cast<uint64_t>(std::numeric_limits<V>::max())))
                return context.Problem("integer out of range");
            out = static_cast<V>(v);
        }
    } else if constexpr (std::is_floating_point_v<V>) {
        if (!j.is_number()) return context.Problem("expects a number");
        return ReadNumber(j, out, context);
    } else if constexpr (std::is_same_v<V, std::string>) {
        if (!j.is_string()) return context.Problem("expects a string");
        out = j.get<std::string>();
    } else if constexpr (std::is_enum_v<V>) {
        using U = std::underlying_type_t<V>;
        if constexpr (NamedEnum<V>) {
            if (j.is_string()) {
                const V* value = EnumValue<V>(j.get<std::string>());
                if (!value) return context.Problem("unknown value \"" + j.get<std::string>() + "\"");
                out = *value;
                return true;
            }
        }
        if (!j.is_number_integer()) return context.Problem("expects an enum value");
        // Reading into the underlying type reuses the integer range check, so a number too big for
        // the enum is refused before the cast.
        U number{};
        if (!Read(j, number, context)) return false;
        if constexpr (NamedEnum<V>) {
            // A named enum takes only numbers listed in its table; an enum without names takes
            // whatever fits its underlying type.
            if (!EnumName(static_cast<V>(number)))
                return context.Problem("unknown value " + std::to_string(number));
        }
        out = static_cast<V>(number);
    } else if constexpr (std::is_same_v<V, Engine::Vector2>) {
        static const char* const names[] = {"x", "y"};
        return ReadFloats(j, &out.x, names, 2, context, "a vector of 2 numbers");
    } else if constexpr (std::is_same_v<V, Engine::Vector3>) {
        static const char* const names[] = {"x", "y", "z"};
        return ReadFloats(j, &out.x, names, 3, context, "a vector of 3 numbers");
    } else if constexpr (std::is_same_v<V, Engine::Vector4>) {
        static const char* const names[] = {"x", "y", "z", "w"};
        return ReadFloats(j, &out.x, names, 4, context, "a vector of 4 numbers");
    } else if constexpr (std::is_same_v<V, Engine::Color>) {
        static const char* const names[] = {"r", "g", "b", "a"};
        return ReadFloats(j, &out.r, names, 4, context, "a colour of 4 numbers");
    } else if constexpr (std::is_same_v<V, Engine::Quaternion>) {
        static const char* const names[] = {"x", "y", "z", "w"};
        // Read into a copy first, so that a failed read leaves out alone and only the result of
        // Normalized() is stored.
        Engine::Vector4 q{out.x, out.y, out.z, out.w};
        if (!ReadFloats(j, &q.x, names, 4, context, "a quaternion of 4 numbers")) return false;
        out = Engine::Quaternion{q.x, q.y, q.z, q.w}.Normalized();
    } else if constexpr (std::is_same_v<V, Engine::Matrix4x4>) {
        // Sixteen numbers, column-major.
        if (!j.is_array() || j.size() != 16) return context.Problem("expects a list of 16 numbers");
        Engine::Matrix4x4 m;
        for (size_t i = 0; i < 16; ++i) {
            if (!j[i].is_number()) return context.Problem("expects a list of 16 numbers");
            if (!ReadNumber(j[i], m.m[i], context)) return false;
        }
        out = m;
    } else if constexpr (IsVector<V>::value) {
        if (!j.is_array()) return context.Problem("expects a list");
        // Parentheses give j.size() default elements, where braces could mean a list holding that
        // one number. The new list replaces the old one, and one bad element, even a record with a
        // single wrong field, rejects all of it.
        V items(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            PathScope scope(context, i);
            if (!Read(j[i], items[i], context)) return false;
        }
        out = std::move(items);
    } else if constexpr (IsArray<V>::value) {
        if (!j.is_array() || j.size() != std::tuple_size_v<V>)
            return context.Problem("expects a list of " + std::to_string(std::tuple_size_v<V>));
        // Starts from the current elements, unlike a vector, so a record element that names only
        // some fields keeps the rest.
        V items = out;
        for (size_t i = 0; i < j.size(); ++i) {
            PathScope scope(context, i);
            if (!Read(j[i], items[i], context)) return false;
        }
        out = items;
    } else if constexpr (IsOptional<V>::value) {
        // A value already set is the starting point, so a partial record merges into it; an empty
        // optional starts from defaults and stays empty if the read fails.
        typename V::value_type value = out ? *out : typename V::value_type{};
        if (!Read(j, value, context)) return false;
        out = std::move(value);
    } else if constexpr (Record<V>) {
        return ReadRecord(j, out, context);
    } else {
        // The condition depends on V, so it fails only when this branch is instantiated.
        static_assert(sizeof(V) == 0, "no JSON mapping for this field type");
    }
    return true;
}

template <class V>
json Write(const V& value) {
    if constexpr (std::is_same_v<V, bool> || std::is_arithmetic_v<V> || std::is_same_v<V, std::string>) {
        return json(value);
    } else if constexpr (std::is_enum_v<V>) {
        if constexpr (NamedEnum<V>) {
            // A value missing from the table falls through and is written as its number.
            if (const std::string_view* name = EnumName(value)) return json(std::string(*name));
        }
        return json(static_cast<std::underlying_type_t<V>>(value));
    } else if constexpr (std::is_same_v<V, Engine::Vector2>) {
        return json{{"x", value.x}, {"y", value.y}};
    } else if constexpr (std::is_same_v<V, Engine::Vector3>) {
        return json{{"x", value.x}, {"y", value.y}, {"z", value.z}};
    } else if constexpr (std::is_same_v<V, Engine::Vector4>) {
        return json{{"x", value.x}, {"y", value.y}, {"z", value.z}, {"w", value.w}};
    } else if constexpr (std::is_same_v<V, Engine::Color>) {
        return json{{"r", value.r}, {"g", value.g}, {"b", value.b}, {"a", value.a}};
    } else if constexpr (std::is_same_v<V, Engine::Quaternion>) {
        return json{{"x", value.x}, {"y", value.y}, {"z", value.z}, {"w", value.w}};
    } else if constexpr (std::is_same_v<V, Engine::Matrix4x4>) {
        json out = json::array();
        for (float v : value.m) out.push_back(v);
        return out;
    } else if constexpr (IsVector<V>::value || IsArray<V>::value) {
        json out = json::array();
        for (const auto& item : value) out.push_back(Write(item));
        return out;
    } else if constexpr (IsOptional<V>::value) {
        // Null is written for an empty optional in a list or at the top level; the record branch
        // skips empty ones before calling Write().
        return value ? Write(*value) : json();
    } else if constexpr (Record<V>) {
        // Members come out sorted by name, not in declaration order, since nlohmann::json keeps
        // its objects sorted by key.
        json out = json::object();
        ForEachField<V>([&](const auto& field) {
            // The type test has to be constexpr because ! does not compile for members such as
            // std::string.
            if constexpr (IsOptional<typename std::decay_t<decltype(field)>::Type>::value)
                if (!(value.*(field.member))) return;
            out[std::string(field.name)] = Write(value.*(field.member));
        });
        return out;
    } else {
        static_assert(sizeof(V) == 0, "no JSON mapping for this field type");
    }
}

}  // namespace JsonDetail

class Json {
public:
    // Throws DataError naming `source` when the text is not JSON.
    static nlohmann::json Parse(std::string_view text, std::string_view source = {});
    // The text of the text resource at `path` (a missing path reads the resource named "");
    // throws DataError when there is none.
    static std::string ReadResource(std::string_view path);

    template <class T>
    static std::string Serialize(const T& data, int indent = -1) {
        // An indent of -1 gives a single line, 0 or more gives line breaks. dump() throws on
        // strings that are not valid UTF-8.
        return JsonDetail::Write(data).dump(indent);
    }

    template <class T>
    static T Deserialize(std::string_view text, std::string_view source = {}, JsonMode mode = JsonMode::Lenient) {
        // Fields absent from the text keep the defaults T gives them.
        T data{};
        const nlohmann::json document = Parse(text, source);
        Apply(document, data, source, mode);
        return data;
    }

    template <class T>
    static T DeserializeFile(std::string_view path = {}, JsonMode mode = JsonMode::Lenient) {
        // The path doubles as the source, so messages name the resource.
        return Deserialize<T>(ReadResource(path), path, mode);
    }

    // Overwrites the fields the text names; false (and logged, nothing changed) when the text
    // is not JSON. Wrong-typed members are logged and skipped.
    template <class T>
    static bool Overwrite(std::string_view text, T& data, std::string_view source = {}) {
        nlohmann::json document;
        try {
            document = Parse(text, source);
        } catch (const DataError& error) {
            LogError(error.what());
            return false;
        }
        // The true that follows means that the text was JSON, not that its members were all
        // accepted; the problem count is not passed on.
        Apply(document, data, source, JsonMode::Lenient);
        return true;
    }

    // Reads a parsed document into `data`; returns the number of problems met (Lenient mode).
    template <class T>
    static int Apply(const nlohmann::json& document, T& data, std::string_view source, JsonMode mode) {
        // The values follow the member order of JsonContext: source, mode, path, problems.
        JsonContext context{std::string(source), mode, {}, 0};
        JsonDetail::Read(document, data, context);
        // Strict mode throws at the first problem, so a normal return there gives 0.
        return context.problems;
    }

private:
    static void LogError(const char* message);
};

}  // namespace Tolvar
