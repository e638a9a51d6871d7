#pragma once
// Strict reading of one YAML mapping: every key must be read, so a misspelt or unknown field is an
// error naming the file and the field path, as is a missing required field or a value of the wrong type.
#include <yaml-cpp/yaml.h>

#include <set>
#include <string>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/vector.h"
#include "tools/content/content_error.h"

namespace Tolvar::Tools {

class SourceFields {
public:
    SourceFields(YAML::Node node, std::string file, std::string path);
    // Parses a whole file; its top level must be a mapping.
    static SourceFields Load(const std::string& filePath, const std::string& displayName);

    bool Has(const std::string& key) const;
    bool IsList(const std::string& key) const;
    // Every key of this mapping, in file order (for maps of free names such as material properties).
    std::vector<std::string> Keys() const;
    float Float(const std::string& key);
    float Float(const std::string& key, float fallback);
    int Int(const std::string& key);
    int Int(const std::string& key, int fallback);
    bool Bool(const std::string& key, bool fallback);
    std::string String(const std::string& key);
    std::string String(const std::string& key, const std::string& fallback);
    // One of the allowed words.
    std::string Choice(const std::string& key, const std::vector<std::string>& allowed);
    std::string Choice(const std::string& key, const std::vector<std::string>& allowed,
                       const std::string& fallback);
    // "#RRGGBB" or "#RRGGBBAA".
    Engine::Color ColorValue(const std::string& key);
    Engine::Color ColorValue(const std::string& key, Engine::Color fallback);
    // [x, y, z]
    Engine::Vector3 Vector(const std::string& key);
    Engine::Vector3 Vector(const std::string& key, Engine::Vector3 fallback);
    std::vector<float> Floats(const std::string& key);
    std::vector<std::string> Strings(const std::string& key);
    SourceFields Child(const std::string& key);
    // The value as parsed, for free-form data the caller converts itself.
    YAML::Node Raw(const std::string& key) { return Required(key); }
    // A sequence of mappings.
    std::vector<SourceFields> List(const std::string& key);
    // The keys of a mapping-valued field, in file order, each with its mapping.
    std::vector<std::pair<std::string, SourceFields>> Entries(const std::string& key);

    // Throws for any key that was never read.
    void Finish() const;

    [[noreturn]] void Fail(const std::string& key, const std::string& problem) const;
    const std::string& File() const { return file; }
    std::string FieldPath(const std::string& key) const { return path.empty() ? key : path + "." + key; }

private:
    YAML::Node Required(const std::string& key);
    float ToFloat(const YAML::Node& n, const std::string& key) const;

    YAML::Node node;
    std::string file;
    std::string path;
    std::set<std::string> used;
};

}  // namespace Tolvar::Tools
