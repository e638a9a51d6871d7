/*
 * Walks a YAML node tree and a C++ value side by side, choosing the mapping at compile time from
 * the value's type. Deserialize parses the text, FromNode starts from a default-built T, and Read
 * recurses through records, lists and arrays down to scalars. One Context travels by reference
 * through that recursion, and PathScope keeps its path in step with the current key, so a failure
 * at any depth can say where it happened. Write makes the same walk in the other direction, while
 * CollectMissing compares only the presence of keys and reads no values.
 */
#pragma once
// YAML text to and from C++ records (field tables, see fields.h), strictly: keys are the member
// names unchanged, a key without a matching member is an error, and so is a value of the wrong
// type. Every error is a DataError naming the file and the key. Keys the text does not name keep
// their values. Named enums are written by name (their number is accepted too).
#include <cmath>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>
#include <yaml-cpp/yaml.h>

#include "engine/core/color.h"
#include "engine/core/vector.h"
#include "framework/helpers/data_error.h"
#include "framework/helpers/fields.h"

namespace Tolvar {

namespace YamlDetail {

// Where reading currently stands. Fail builds the error from `path` as it is at that moment, so a
// scope for the key must be open before a check on that key fails.
struct Context {
    std::string source;
    std::string path;
    [[noreturn]] void Fail(const std::string& what) const { throw DataError(source, path, what); }
};

// Appends one step to the context's path and cuts it back to the remembered length on destruction,
// also when an exception unwinds. Nested scopes for key "items", index 2 and key "name" give
// "items[2].name". Scopes must end in reverse order of creation, which block scoping ensures.
class PathScope {
public:
    PathScope(Context& context, std::string_view name) : context(context), size(context.path.size()) {
        // The dot only separates: a top-level key gets none, and an index is appended without one.
        if (!context.path.empty()) context.path += '.';
        context.path += name;
    }
    PathScope(Context& context, size_t index) : context(context), size(context.path.size()) {
        context.path += '[' + std::to_string(index) + ']';
    }
    ~PathScope() { context.path.resize(size); }

private:
    Context& context;
    size_t size;
};

// Declared ahead because Read and ReadRecord call each other for nested records.
template <class V>
void Read(const YAML::Node& node, V& out, Context& context);

template <class S>
void ReadScalar(const YAML::Node& node, S& out, Context& context, const char* what) {
    // Decoded into a local first, so `out` keeps its old value when the node has the wrong type or
    // does not convert.
    S value{};
    if (!node.IsScalar() || !YAML::convert<S>::decode(node, value)) context.Fail(std::string("expects ") + what);
    if constexpr (std::is_floating_point_v<S>) {
        // ".nan" and ".inf" are YAML numbers, but no setting means them.
        if (!std::isfinite(value)) context.Fail("expects a finite number, found " + node.Scalar());
    }
    out = value;
}

// Fills `count` floats starting at `out`, so the caller's members must lie one after another in
// the order of `names`. A list must give every component, while a map may give some: {y: 2} read
// into a Vector3 sets out[1] and leaves x and z as they were.
inline void ReadFloats(const YAML::Node& node, float* out, const char* const* names, int count, Context& context) {
    if (node.IsSequence()) {
        if (static_cast<int>(node.size()) != count) context.Fail("expects " + std::to_string(count) + " numbers");
        for (int i = 0; i < count; ++i) ReadScalar(node[i], out[i], context, "a number");
        return;
    }
    if (!node.IsMap()) context.Fail("expects a map or a list of numbers");
    for (auto it = node.begin(); it != node.end(); ++it) {
        if (!it->first.IsScalar()) context.Fail("keys must be plain names");
        const std::string key = it->first.Scalar();
        // Linear search for the component; i == count afterwards means that the key matched no
        // name.
        int i = 0;
        while (i < count && key != names[i]) ++i;
        // Opened before the membership check so that the error path includes the unknown key
        // itself.
        PathScope scope(context, key);
        if (i == count) context.Fail("no such member");
        ReadScalar(it->second, out[i], context, "a number");
    }
}

template <class R>
void ReadRecord(const YAML::Node& node, R& out, Context& context) {
    // An empty value leaves the whole record as it was, unlike strings and lists, which an empty
    // value clears.
    if (node.IsNull()) return;
    if (!node.IsMap()) context.Fail("expects a map");
    // The document's keys drive the loop, not the record's fields. That is how an unknown key gets
    // noticed and how an unnamed field keeps its value.
    for (auto it = node.begin(); it != node.end(); ++it) {
        if (!it->first.IsScalar()) context.Fail("keys must be plain names");
        const std::string key = it->first.as<std::string>();
        PathScope scope(context, key);
        bool found = false;
        ForEachField<R>([&](const auto& field) {
            // `found` makes the callback skip the remaining fields after a match, and afterwards
            // it tells an unknown key from a known one.
            if (found || field.name != key) return;
            found = true;
            Read(it->second, out.*(field.member), context);
        });
        if (!found) context.Fail("no such member");
    }
}

template <class V>
void Read(const YAML::Node& node, V& out, Context& context) {
    // Tested before the integral branch because bool is an integral type too and would otherwise
    // be read as an integer.
    if constexpr (std::is_same_v<V, bool>) {
        ReadScalar(node, out, context, "a bool");
    } else if constexpr (std::is_integral_v<V>) {
        ReadScalar(node, out, context, "an integer");
    } else if constexpr (std::is_floating_point_v<V>) {
        ReadScalar(node, out, context, "a number");
    } else if constexpr (std::is_same_v<V, std::string>) {
        // A key with nothing after it is a null node, not a scalar, so without this case
        // ReadScalar would reject it.
        if (node.IsNull()) {
            out.clear();
            return;
        }
        ReadScalar(node, out, context, "a string");
    } else if constexpr (std::is_enum_v<V>) {
        using U = std::underlying_type_t<V>;
        if (!node.IsScalar()) context.Fail("expects an enum value");
        // The text is tried as a name first and as a number only after that.
        if constexpr (NamedEnum<V>) {
            if (const V* value = EnumValue<V>(node.Scalar())) {
                out = *value;
                return;
            }
        }
        U number{};
        if (!YAML::convert<U>::decode(node, number)) context.Fail("unknown value \"" + node.Scalar() + "\"");
        // For a named enum the number must belong to a named value; an enum without names takes
        // any number that fits its underlying type.
        if constexpr (NamedEnum<V>) {
            if (!EnumName(static_cast<V>(number))) context.Fail("unknown value " + node.Scalar());
        }
        out = static_cast<V>(number);
    } else if constexpr (std::is_same_v<V, Engine::Vector2>) {
        static const char* const names[] = {"x", "y"};
        // Passes the address of the first component; ReadFloats reaches the others by offset from
        // it.
        ReadFloats(node, &out.x, names, 2, context);
    } else if constexpr (std::is_same_v<V, Engine::Vector3>) {
        static const char* const names[] = {"x", "y", "z"};
        ReadFloats(node, &out.x, names, 3, context);
    } else if constexpr (std::is_same_v<V, Engine::Vector4>) {
        static const char* const names[] = {"x", "y", "z", "w"};
        ReadFloats(node, &out.x, names, 4, context);
    } else if constexpr (std::is_same_v<V, Engine::Color>) {
        static const char* const names[] = {"r", "g", "b", "a"};
        ReadFloats(node, &out.r, names, 4, context);
    } else if constexpr (IsVector<V>::value) {
        if (node.IsNull()) {
            out.clear();
            return;
        }
        if (!node.IsSequence()) context.Fail("expects a list");
        // Built aside from default elements, so the document's list replaces the old one instead
        // of merging with it, and `out` stays unchanged if an element fails.
        V items(node.size());
        for (size_t i = 0; i < node.size(); ++i) {
            PathScope scope(context, i);
            Read(node[i], items[i], context);
        }
        out = std::move(items);
    } else if constexpr (IsArray<V>::value) {
        // The length must match exactly, and an empty value is an error here. Elements are read in
        // place, so a record element keeps the fields that its entry does not name.
        if (!node.IsSequence() || node.size() != std::tuple_size_v<V>)
            context.Fail("expects a list of " + std::to_string(std::tuple_size_v<V>));
        for (size_t i = 0; i < node.size(); ++i) {
            PathScope scope(context, i);
            Read(node[i], out[i], context);
        }
    } else if constexpr (Record<V>) {
        ReadRecord(node, out, context);
    } else {
        // The condition depends on V, so it fires only when this branch is instantiated for an
        // unsupported type.
        static_assert(sizeof(V) == 0, "no YAML mapping for this field type");
    }
}

// The dotted paths of T's fields that `node` leaves out (or leaves empty); for a record field that
// is present, the fields it leaves out in turn.
template <class T>
void CollectMissing(const YAML::Node& node, const std::string& prefix, std::vector<std::string>& missing) {
    ForEachField<T>([&](const auto& field) {
        using M = typename std::decay_t<decltype(field)>::Type;
        const std::string path = prefix.empty() ? std::string(field.name) : prefix + "." + std::string(field.name);
        // Lookup on a const node adds nothing to the document and yields an invalid node for an
        // absent key, which the next test catches. A node that is not a map gets a null child
        // instead, so every field of T is reported.
        const YAML::Node child = node.IsMap() ? node[std::string(field.name)] : YAML::Node();
        if (!child || child.IsNull()) {
            // An absent record is reported once, by its own path: "audio" when the whole record is
            // missing, but "audio.volume" when the record is there without that field.
            missing.push_back(path);
        } else if constexpr (Record<M>) {
            CollectMissing<M>(child, path, missing);
        }
    });
}

// The counterpart of Read: what it emits for records, lists and vectors has the shape that Read
// takes, with vectors and colours written as maps of named components.
template <class V>
void Write(YAML::Emitter& out, const V& value) {
    if constexpr (std::is_same_v<V, bool> || std::is_arithmetic_v<V> || std::is_same_v<V, std::string>) {
        out << value;
    } else if constexpr (std::is_enum_v<V>) {
        if constexpr (NamedEnum<V>) {
            // A value that has no name falls through to the numeric form below.
            if (const std::string_view* name = EnumName(value)) {
                out << std::string(*name);
                return;
            }
        }
        // Widened so that an enum over a char-sized type is written as digits, not as a character.
        out << static_cast<long long>(value);
    } else if constexpr (std::is_same_v<V, Engine::Vector2>) {
        out << YAML::BeginMap << YAML::Key << "x" << YAML::Value << value.x << YAML::Key << "y" << YAML::Value
            << value.y << YAML::EndMap;
    } else if constexpr (std::is_same_v<V, Engine::Vector3>) {
        out << YAML::BeginMap << YAML::Key << "x" << YAML::Value << value.x << YAML::Key << "y" << YAML::Value
            << value.y << YAML::Key << "z" << YAML::Value << value.z << YAML::EndMap;
    } else if constexpr (std::is_same_v<V, Engine::Vector4>) {
        out << YAML::BeginMap << YAML::Key << "x" << YAML::Value << value.x << YAML::Key << "y" << YAML::Value
            << value.y << YAML::Key << "z" << YAML::Value << value.z << YAML::Key << "w" << YAML::Value << value.w
            << YAML::EndMap;
    } else if constexpr (std::is_same_v<V, Engine::Color>) {
        out << YAML::BeginMap << YAML::Key << "r" << YAML::Value << value.r << YAML::Key << "g" << YAML::Value
            << value.g << YAML::Key << "b" << YAML::Value << value.b << YAML::Key << "a" << YAML::Value << value.a
            << YAML::EndMap;
    } else if constexpr (IsVector<V>::value || IsArray<V>::value) {
        out << YAML::BeginSeq;
        for (const auto& item : value) Write(out, item);
        out << YAML::EndSeq;
    } else if constexpr (Record<V>) {
        out << YAML::BeginMap;
        // Keys come out in field-table order; reading matches them by name, so the order carries
        // no meaning.
        ForEachField<V>([&](const auto& field) {
            out << YAML::Key << std::string(field.name) << YAML::Value;
            Write(out, value.*(field.member));
        });
        out << YAML::EndMap;
    } else {
        static_assert(sizeof(V) == 0, "no YAML mapping for this field type");
    }
}

}  // namespace YamlDetail

class Yaml {
public:
    // Throws DataError naming `source` when the text is not YAML.
    static YAML::Node Parse(std::string_view text, std::string_view source = {});
    // The text of the text resource at `path`; throws DataError when there is none.
    static std::string ReadResource(std::string_view path);

    template <class T>
    static std::string Serialize(const T& data) {
        YAML::Emitter out;
        YamlDetail::Write(out, data);
        // The text belongs to the emitter; the conversion to std::string copies it before the
        // emitter is destroyed.
        return out.c_str();
    }

    template <class T>
    static T Deserialize(std::string_view text, std::string_view source = {}) {
        // `source` goes to both steps, so syntax errors and key errors name the same origin.
        return FromNode<T>(Parse(text, source), source);
    }

    // A parsed document as T (the strict rules above); throws DataError naming `source`.
    template <class T>
    static T FromNode(const YAML::Node& document, std::string_view source = {}) {
        // T's own initialisers supply the value of every field that the document leaves out.
        T data{};
        YamlDetail::Context context{std::string(source), {}};
        // Node access in yaml-cpp can throw its own exceptions; they are rewrapped so that callers
        // still see a DataError.
        try {
            YamlDetail::Read(document, data, context);
        } catch (const YAML::Exception& error) {
            throw DataError(std::string(source), {}, std::string("unreadable YAML: ") + error.what());
        }
        return data;
    }

    // The dotted paths of T's fields the document does not name, in field order: a file cut
    // short leaves its last keys out.
    template <class T>
    static std::vector<std::string> MissingKeys(const YAML::Node& document) {
        std::vector<std::string> missing;
        YamlDetail::CollectMissing<T>(document, {}, missing);
        return missing;
    }

    template <class T>
    static T DeserializeFile(std::string_view filePath) {
        return Deserialize<T>(ReadResource(filePath), filePath);
    }
};

}  // namespace Tolvar
