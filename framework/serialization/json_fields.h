#pragma once
// Fills a record's fields from a JSON object by member name: the record lists its fields once
// (name + reference); members that name no field are ignored; a member of the wrong type is
// logged and leaves that field as it was. Vectors, quaternions and colours are objects with
// members x, y, z (w) and r, g, b, a; enumerations are integers.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/color.h"
#include "engine/core/matrix.h"

namespace Tolvar {

class JsonFields {
public:
    // `context` names the source (file and record) in the log lines.
    JsonFields(const nlohmann::json& source, std::string context);

    void Field(std::string_view name, bool& value);
    void Field(std::string_view name, int32_t& value);
    void Field(std::string_view name, uint32_t& value);
    void Field(std::string_view name, float& value);
    void Field(std::string_view name, std::string& value);
    void Field(std::string_view name, Engine::Vector2& value);
    void Field(std::string_view name, Engine::Vector3& value);
    void Field(std::string_view name, Engine::Vector4& value);
    void Field(std::string_view name, Engine::Quaternion& value);
    void Field(std::string_view name, Engine::Color& value);
    void Field(std::string_view name, Engine::Matrix4x4& value);
    void Field(std::string_view name, std::vector<int32_t>& value);
    void Field(std::string_view name, std::vector<float>& value);
    void Field(std::string_view name, std::vector<std::string>& value);
    // An enumeration stored as its integer.
    template <class E>
    void Enum(std::string_view name, E& value) {
        int32_t raw = static_cast<int32_t>(value);
        Field(name, raw);
        value = static_cast<E>(raw);
    }
    // A nested record (or array of records) read by the caller's function.
    void Object(std::string_view name, const std::function<void(JsonFields&)>& read);
    template <class T>
    void Array(std::string_view name, std::vector<T>& out, const std::function<void(JsonFields&, T&)>& read) {
        const nlohmann::json* m = Member(name);
        if (!m) return;
        if (!m->is_array()) {
            WrongType(name, "an array");
            return;
        }
        out.clear();
        out.reserve(m->size());
        for (size_t i = 0; i < m->size(); ++i) {
            JsonFields nested((*m)[i], context + "." + std::string(name) + "[" + std::to_string(i) + "]");
            T item{};
            read(nested, item);
            out.push_back(std::move(item));
        }
    }

    const nlohmann::json& Source() const { return source; }
    const std::string& Context() const { return context; }
    bool Has(std::string_view name) const { return Member(name) != nullptr; }

    // Parses text into JSON; returns a null value (and logs naming `context`) when it is not JSON.
    static nlohmann::json Parse(std::string_view text, const std::string& context);

private:
    const nlohmann::json* Member(std::string_view name) const;
    void WrongType(std::string_view name, const char* expected) const;
    bool ReadFloat(const nlohmann::json& j, float& out) const;

    const nlohmann::json& source;
    std::string context;
};

}  // namespace Tolvar
