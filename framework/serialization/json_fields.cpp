/*
 * Copies members of a JSON object into typed variables, one Field overload per type. Each overload
 * looks the member up through Member, returns silently if it is absent, and reports an unsuitable
 * value through WrongType. Values with several parts are gathered in a temporary first, so one bad
 * part leaves the target untouched. Parse supplies the document, and Object opens a nested reader
 * with a longer context for the log.
 */
#include "framework/serialization/json_fields.h"

#include "engine/core/log.h"

namespace Tolvar {

// The JSON is held by reference and must outlive the reader; a temporary would leave it dangling.
JsonFields::JsonFields(const nlohmann::json& s, std::string c) : source(s), context(std::move(c)) {}

nlohmann::json JsonFields::Parse(std::string_view text, const std::string& context) {
    try {
        return nlohmann::json::parse(text.begin(), text.end());
    } catch (const nlohmann::json::parse_error& e) {
        Engine::Log::Error(context, ": not valid JSON (", e.what(), ")");
        // Member finds nothing in a null value, so a record read from it keeps the values it had.
        return nlohmann::json();
    }
}

// A source that is not an object counts as having no members, without a log line. A member that
// holds null is found, and the overload decides what null means.
const nlohmann::json* JsonFields::Member(std::string_view name) const {
    if (!source.is_object()) return nullptr;
    auto it = source.find(name);
    return it == source.end() ? nullptr : &*it;
}

// Returns void, which lets the overloads log and leave in a single return statement.
void JsonFields::WrongType(std::string_view name, const char* expected) const {
    Engine::Log::Error(context, ": field '", name, "' should be ", expected, "; kept its previous value");
}

bool JsonFields::ReadFloat(const nlohmann::json& j, float& out) const {
    if (!j.is_number()) return false;
    out = j.get<float>();
    return true;
}

void JsonFields::Field(std::string_view name, bool& value) {
    const auto* m = Member(name);
    if (!m) return;
    // Integers count as booleans too, with 0 as false; 1.0 is a floating-point number and is
    // refused.
    if (m->is_boolean()) value = m->get<bool>();
    else if (m->is_number_integer()) value = m->get<int64_t>() != 0;
    else WrongType(name, "a boolean");
}

// A number written with a fraction part is accepted if it is whole: 3.0 reads as 3, while 3.5 is
// refused.
void JsonFields::Field(std::string_view name, int32_t& value) {
    const auto* m = Member(name);
    if (!m) return;
    if (m->is_number_integer()) value = static_cast<int32_t>(m->get<int64_t>());
    else if (m->is_number_float() && m->get<double>() == static_cast<double>(static_cast<int64_t>(m->get<double>())))
        value = static_cast<int32_t>(m->get<double>());
    else WrongType(name, "an integer");
}

// Unlike the signed overload this refuses 3.0. A negative integer wraps, so -1 becomes 4294967295.
void JsonFields::Field(std::string_view name, uint32_t& value) {
    const auto* m = Member(name);
    if (!m) return;
    if (m->is_number_integer()) value = static_cast<uint32_t>(m->get<int64_t>());
    else WrongType(name, "an integer");
}

void JsonFields::Field(std::string_view name, float& value) {
    const auto* m = Member(name);
    if (!m) return;
    if (!ReadFloat(*m, value)) WrongType(name, "a number");
}

void JsonFields::Field(std::string_view name, std::string& value) {
    const auto* m = Member(name);
    if (!m) return;
    // Null empties the string, whereas the number and boolean overloads treat it as a wrong type.
    if (m->is_string()) value = m->get<std::string>();
    else if (m->is_null()) value.clear();
    else WrongType(name, "a string");
}

namespace {
// Starts from the current values, so a partial object changes only the members it names: {"y": 5}
// turns (1, 2, 3) into (1, 5, 3). A member that is not a number fails the call before out is
// written.
bool ReadComponents(const nlohmann::json& j, const char* const* names, float* out, int count) {
    if (!j.is_object()) return false;
    // Holds four values, so count must be 1 to 4; the tests keep a shorter out from being read
    // past its end.
    float tmp[4] = {out[0], count > 1 ? out[1] : 0, count > 2 ? out[2] : 0, count > 3 ? out[3] : 0};
    for (int i = 0; i < count; ++i) {
        auto it = j.find(names[i]);
        if (it == j.end()) continue;
        if (!it->is_number()) return false;
        tmp[i] = it->get<float>();
    }
    for (int i = 0; i < count; ++i) out[i] = tmp[i];
    return true;
}
// The order must match the order in which the overloads fill f; Vector2 and Vector3 use just the
// first names.
constexpr const char* kXyzw[] = {"x", "y", "z", "w"};
constexpr const char* kRgba[] = {"r", "g", "b", "a"};
}  // namespace

void JsonFields::Field(std::string_view name, Engine::Vector2& v) {
    const auto* m = Member(name);
    if (!m) return;
    float f[2] = {v.x, v.y};
    if (!ReadComponents(*m, kXyzw, f, 2)) return WrongType(name, "an object with x, y");
    v = {f[0], f[1]};
}

void JsonFields::Field(std::string_view name, Engine::Vector3& v) {
    const auto* m = Member(name);
    if (!m) return;
    float f[3] = {v.x, v.y, v.z};
    if (!ReadComponents(*m, kXyzw, f, 3)) return WrongType(name, "an object with x, y, z");
    v = {f[0], f[1], f[2]};
}

void JsonFields::Field(std::string_view name, Engine::Vector4& v) {
    const auto* m = Member(name);
    if (!m) return;
    float f[4] = {v.x, v.y, v.z, v.w};
    if (!ReadComponents(*m, kXyzw, f, 4)) return WrongType(name, "an object with x, y, z, w");
    v = {f[0], f[1], f[2], f[3]};
}

void JsonFields::Field(std::string_view name, Engine::Quaternion& q) {
    const auto* m = Member(name);
    if (!m) return;
    float f[4] = {q.x, q.y, q.z, q.w};
    if (!ReadComponents(*m, kXyzw, f, 4)) return WrongType(name, "an object with x, y, z, w");
    // Members can be set singly, which breaks unit length: {"x": 1} on (0, 0, 0, 1) gives (1, 0,
    // 0, 1), normalized to about (0.707, 0, 0, 0.707).
    q = Engine::Quaternion{f[0], f[1], f[2], f[3]}.Normalized();
}

// An omitted "a" keeps the current alpha, and values are not clamped.
void JsonFields::Field(std::string_view name, Engine::Color& c) {
    const auto* m = Member(name);
    if (!m) return;
    float f[4] = {c.r, c.g, c.b, c.a};
    if (!ReadComponents(*m, kRgba, f, 4)) return WrongType(name, "an object with r, g, b, a");
    c = {f[0], f[1], f[2], f[3]};
}

void JsonFields::Field(std::string_view name, Engine::Matrix4x4& mat) {
    const auto* m = Member(name);
    if (!m) return;
    // Sixteen numbers, column-major.
    if (!m->is_array() || m->size() != 16) return WrongType(name, "an array of 16 numbers");
    // Filled apart from mat, so a bad entry part way through does not leave a mixed matrix. Entry
    // 4 is the top of the second column.
    Engine::Matrix4x4 r;
    for (size_t i = 0; i < 16; ++i) {
        if (!(*m)[i].is_number()) return WrongType(name, "an array of 16 numbers");
        r.m[i] = (*m)[i].get<float>();
    }
    mat = r;
}

// Replaces the whole list instead of appending; an empty array empties it.
void JsonFields::Field(std::string_view name, std::vector<int32_t>& value) {
    const auto* m = Member(name);
    if (!m) return;
    if (!m->is_array()) return WrongType(name, "an array of integers");
    std::vector<int32_t> out;
    for (const auto& e : *m) {
        // One unsuitable entry refuses the whole array, and 1.0 is unsuitable here although the
        // single integer field takes it.
        if (!e.is_number_integer()) return WrongType(name, "an array of integers");
        out.push_back(static_cast<int32_t>(e.get<int64_t>()));
    }
    value = std::move(out);
}

// Integers are accepted as entries and converted to float.
void JsonFields::Field(std::string_view name, std::vector<float>& value) {
    const auto* m = Member(name);
    if (!m) return;
    if (!m->is_array()) return WrongType(name, "an array of numbers");
    std::vector<float> out;
    for (const auto& e : *m) {
        if (!e.is_number()) return WrongType(name, "an array of numbers");
        out.push_back(e.get<float>());
    }
    value = std::move(out);
}

// Null is refused as an entry, though a single string field reads it as empty.
void JsonFields::Field(std::string_view name, std::vector<std::string>& value) {
    const auto* m = Member(name);
    if (!m) return;
    if (!m->is_array()) return WrongType(name, "an array of strings");
    std::vector<std::string> out;
    for (const auto& e : *m) {
        if (!e.is_string()) return WrongType(name, "an array of strings");
        out.push_back(e.get<std::string>());
    }
    value = std::move(out);
}

// The callback does not run when the member is absent or not an object. The nested reader lives
// only for the call, so the callback must not keep a reference to it.
void JsonFields::Object(std::string_view name, const std::function<void(JsonFields&)>& read) {
    const auto* m = Member(name);
    if (!m) return;
    if (!m->is_object()) return WrongType(name, "an object");
    // A context "block" and a member "body" give "block.body" in the log lines.
    JsonFields nested(*m, context + "." + std::string(name));
    read(nested);
}

}  // namespace Tolvar
