#include "tools/content/source_fields.h"

#include <cmath>
#include <sstream>

namespace Tolvar::Tools {

SourceFields::SourceFields(YAML::Node node_, std::string file_, std::string path_)
    : node(std::move(node_)), file(std::move(file_)), path(std::move(path_)) {
    if (!node.IsMap())
        throw ContentError(file, path, "expected a mapping of fields");
}

SourceFields SourceFields::Load(const std::string& filePath, const std::string& displayName) {
    YAML::Node root;
    try {
        root = YAML::LoadFile(filePath);
    } catch (const YAML::Exception& e) {
        std::ostringstream msg;
        msg << "not valid YAML (line " << e.mark.line + 1 << "): " << e.msg;
        throw ContentError(displayName, "", msg.str());
    }
    if (!root.IsMap())
        throw ContentError(displayName, "", "the top level must be a mapping of fields");
    return SourceFields(root, displayName, "");
}

void SourceFields::Fail(const std::string& key, const std::string& problem) const {
    throw ContentError(file, FieldPath(key), problem);
}

bool SourceFields::Has(const std::string& key) const {
    return static_cast<bool>(node[key]);
}

bool SourceFields::IsList(const std::string& key) const {
    return Has(key) && node[key].IsSequence();
}

YAML::Node SourceFields::Required(const std::string& key) {
    used.insert(key);
    YAML::Node n = node[key];
    if (!n || n.IsNull())
        Fail(key, "missing required field");
    return n;
}

float SourceFields::ToFloat(const YAML::Node& n, const std::string& key) const {
    if (!n.IsScalar())
        Fail(key, "expected a number");
    try {
        const double v = n.as<double>();
        if (!std::isfinite(v))
            Fail(key, "expected a finite number");
        return static_cast<float>(v);
    } catch (const YAML::Exception&) {
        Fail(key, "expected a number, found '" + n.Scalar() + "'");
    }
}

float SourceFields::Float(const std::string& key) {
    return ToFloat(Required(key), key);
}

float SourceFields::Float(const std::string& key, float fallback) {
    return Has(key) ? Float(key) : (used.insert(key), fallback);
}

int SourceFields::Int(const std::string& key) {
    YAML::Node n = Required(key);
    try {
        if (n.IsScalar())
            return n.as<int>();
    } catch (const YAML::Exception&) {
    }
    Fail(key, "expected a whole number");
}

int SourceFields::Int(const std::string& key, int fallback) {
    return Has(key) ? Int(key) : (used.insert(key), fallback);
}

bool SourceFields::Bool(const std::string& key, bool fallback) {
    if (!Has(key))
        return used.insert(key), fallback;
    YAML::Node n = Required(key);
    try {
        if (n.IsScalar())
            return n.as<bool>();
    } catch (const YAML::Exception&) {
    }
    Fail(key, "expected true or false");
}

std::string SourceFields::String(const std::string& key) {
    YAML::Node n = Required(key);
    if (!n.IsScalar())
        Fail(key, "expected text");
    return n.Scalar();
}

std::string SourceFields::String(const std::string& key, const std::string& fallback) {
    return Has(key) ? String(key) : (used.insert(key), fallback);
}

std::string SourceFields::Choice(const std::string& key, const std::vector<std::string>& allowed) {
    const std::string v = String(key);
    for (const std::string& a : allowed)
        if (a == v)
            return v;
    std::string list;
    for (const std::string& a : allowed) list += (list.empty() ? "" : ", ") + a;
    Fail(key, "'" + v + "' is not one of: " + list);
}

std::string SourceFields::Choice(const std::string& key, const std::vector<std::string>& allowed,
                                 const std::string& fallback) {
    return Has(key) ? Choice(key, allowed) : (used.insert(key), fallback);
}

Engine::Color SourceFields::ColorValue(const std::string& key) {
    const std::string text = String(key);
    Engine::Color c;
    if (!Engine::Color::FromHex(text.c_str(), c))
        Fail(key, "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", found '" + text + "'");
    return c;
}

Engine::Color SourceFields::ColorValue(const std::string& key, Engine::Color fallback) {
    return Has(key) ? ColorValue(key) : (used.insert(key), fallback);
}

std::vector<float> SourceFields::Floats(const std::string& key) {
    YAML::Node n = Required(key);
    if (!n.IsSequence())
        Fail(key, "expected a list of numbers");
    std::vector<float> out;
    for (size_t i = 0; i < n.size(); ++i) out.push_back(ToFloat(n[i], key + "[" + std::to_string(i) + "]"));
    return out;
}

std::vector<std::string> SourceFields::Strings(const std::string& key) {
    YAML::Node n = Required(key);
    if (!n.IsSequence())
        Fail(key, "expected a list of names");
    std::vector<std::string> out;
    for (size_t i = 0; i < n.size(); ++i) {
        if (!n[i].IsScalar())
            Fail(key + "[" + std::to_string(i) + "]", "expected a name");
        out.push_back(n[i].Scalar());
    }
    return out;
}

Engine::Vector3 SourceFields::Vector(const std::string& key) {
    const std::vector<float> v = Floats(key);
    if (v.size() != 3)
        Fail(key, "expected three numbers [x, y, z]");
    return {v[0], v[1], v[2]};
}

Engine::Vector3 SourceFields::Vector(const std::string& key, Engine::Vector3 fallback) {
    return Has(key) ? Vector(key) : (used.insert(key), fallback);
}

SourceFields SourceFields::Child(const std::string& key) {
    YAML::Node n = Required(key);
    if (!n.IsMap())
        Fail(key, "expected a mapping of fields");
    return SourceFields(n, file, FieldPath(key));
}

std::vector<SourceFields> SourceFields::List(const std::string& key) {
    YAML::Node n = Required(key);
    if (!n.IsSequence())
        Fail(key, "expected a list");
    std::vector<SourceFields> out;
    for (size_t i = 0; i < n.size(); ++i) {
        const std::string itemPath = FieldPath(key) + "[" + std::to_string(i) + "]";
        if (!n[i].IsMap())
            throw ContentError(file, itemPath, "expected a mapping of fields");
        out.emplace_back(n[i], file, itemPath);
    }
    return out;
}

std::vector<std::pair<std::string, SourceFields>> SourceFields::Entries(const std::string& key) {
    YAML::Node n = Required(key);
    if (!n.IsMap())
        Fail(key, "expected a mapping");
    std::vector<std::pair<std::string, SourceFields>> out;
    for (const auto& kv : n) {
        const std::string name = kv.first.Scalar();
        const std::string itemPath = FieldPath(key) + "." + name;
        if (!kv.second.IsMap())
            throw ContentError(file, itemPath, "expected a mapping of fields");
        out.emplace_back(name, SourceFields(kv.second, file, itemPath));
    }
    return out;
}

std::vector<std::string> SourceFields::Keys() const {
    std::vector<std::string> keys;
    for (const auto& kv : node) keys.push_back(kv.first.Scalar());
    return keys;
}

void SourceFields::Finish() const {
    for (const auto& kv : node) {
        const std::string key = kv.first.Scalar();
        if (!used.count(key))
            Fail(key, "unknown field");
    }
}

}  // namespace Tolvar::Tools
