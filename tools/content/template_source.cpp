#include "tools/content/template_source.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/core/layers.h"
#include "tools/content/source_fields.h"

namespace Tolvar::Tools {

using nlohmann::json;

namespace {

double Tidy(float v) {
    return std::round(static_cast<double>(v) * 1e4) / 1e4;
}

enum class Type { Float, Int, Bool, String, Vector, Color, Enum };
struct ValueField {
    Type type;
    std::vector<std::string> words;  // Enum: the stored number is the word's position
};

// The stored fields templates may set, per kind, as the framework's serializers name them. Only
// kinds listed here take "values"; the rest keep their defaults.
const std::map<std::string, std::map<std::string, ValueField>>& ValueTables() {
    static const std::map<std::string, std::map<std::string, ValueField>> tables = {
        {"Engine.Light",
         {{"type", {Type::Enum, {"spot", "directional", "point", "area"}}},
          {"color", {Type::Color, {}}},
          {"intensity", {Type::Float, {}}},
          {"bounceIntensity", {Type::Float, {}}},
          {"range", {Type::Float, {}}},
          {"spotAngle", {Type::Float, {}}},
          {"shadows", {Type::Enum, {"none", "hard", "soft"}}},
          {"shadowStrength", {Type::Float, {}}},
          {"shadowBias", {Type::Float, {}}},
          {"shadowNormalBias", {Type::Float, {}}},
          {"enabled", {Type::Bool, {}}}}},
        {"Engine.Camera",
         {{"fieldOfView", {Type::Float, {}}},
          {"nearClipPlane", {Type::Float, {}}},
          {"farClipPlane", {Type::Float, {}}},
          {"backgroundColor", {Type::Color, {}}},
          {"depth", {Type::Float, {}}}}},
        {"Engine.Canvas", {{"matchWidthOrHeight", {Type::Float, {}}}, {"sortOrder", {Type::Int, {}}}}},
        {"Engine.MeshFilter", {{"sharedMeshPath", {Type::String, {}}}}},
        {"Engine.MeshRenderer",
         {{"enabled", {Type::Bool, {}}},
          {"shadowCastingMode", {Type::Enum, {"off", "on"}}},
          {"receiveShadows", {Type::Bool, {}}},
          {"sharedMaterialPath", {Type::String, {}}}}},
        {"Engine.BoxCollider",
         {{"center", {Type::Vector, {}}}, {"size", {Type::Vector, {}}}, {"isTrigger", {Type::Bool, {}}}}},
        {"Engine.Rigidbody",
         {{"mass", {Type::Float, {}}},
          {"drag", {Type::Float, {}}},
          {"angularDrag", {Type::Float, {}}},
          {"useGravity", {Type::Bool, {}}},
          {"isKinematic", {Type::Bool, {}}}}},
    };
    return tables;
}

json ReadValues(SourceFields& v, const std::string& kind) {
    const auto table = ValueTables().find(kind);
    json out = json::object();
    for (const std::string& key : v.Keys()) {
        const auto field = table->second.find(key);
        if (field == table->second.end()) {
            std::string known;
            for (const auto& [name, f] : table->second) known += (known.empty() ? "" : ", ") + name;
            v.Fail(key, kind + " stores no value '" + key + "' (it stores: " + known + ")");
        }
        const ValueField& f = field->second;
        switch (f.type) {
            case Type::Float:
                out[key] = Tidy(v.Float(key));
                break;
            case Type::Int:
                out[key] = v.Int(key);
                break;
            case Type::Bool:
                out[key] = v.Bool(key, false);
                break;
            case Type::String: {
                const std::string s = v.String(key);
                if (!s.empty() && !OutputFolder::IsSafeRelativePath(s))
                    v.Fail(key, "'" + s + "' must be a resource path such as \"Materials/Props\"");
                out[key] = s;
                break;
            }
            case Type::Vector: {
                const Engine::Vector3 p = v.Vector(key);
                out[key] = {{"x", Tidy(p.x)}, {"y", Tidy(p.y)}, {"z", Tidy(p.z)}};
                break;
            }
            case Type::Color: {
                const Engine::Color c = v.ColorValue(key);
                out[key] = {{"r", Tidy(c.r)}, {"g", Tidy(c.g)}, {"b", Tidy(c.b)}, {"a", Tidy(c.a)}};
                break;
            }
            case Type::Enum: {
                const std::string word = v.Choice(key, f.words);
                out[key] =
                    static_cast<int>(std::find(f.words.begin(), f.words.end(), word) - f.words.begin());
                break;
            }
        }
    }
    v.Finish();
    return out;
}

json Vec(Engine::Vector3 p) {
    return {{"x", Tidy(p.x)}, {"y", Tidy(p.y)}, {"z", Tidy(p.z)}};
}

json ReadObject(SourceFields& f, int depth) {
    if (depth > 16)
        f.Fail("children", "nested more than 16 levels deep");
    json o = json::object();
    const std::string name = f.String("name");
    if (name.empty())
        f.Fail("name", "must not be empty");
    o["name"] = name;
    o["tag"] = f.String("tag", "Untagged");
    const std::string layer = f.String("layer", "Default");
    if (Engine::Layers::NameToLayer(layer) < 0)
        f.Fail("layer", "'" + layer + "' is not a layer name");
    o["layer"] = layer;
    o["active"] = f.Bool("active", true);
    o["position"] = Vec(f.Vector("position", {}));
    o["euler"] = Vec(f.Vector("euler", {}));
    const Engine::Vector3 scale = f.Vector("scale", {1, 1, 1});
    if (!(scale.x > 0 && scale.y > 0 && scale.z > 0))
        f.Fail("scale", "every axis must be greater than 0");
    o["scale"] = Vec(scale);
    json components = json::array();
    std::set<std::string> kinds;
    if (f.Has("components"))
        for (SourceFields& c : f.List("components")) {
            const std::string kind = c.String("kind");
            if (kind.find('.') == std::string::npos || kind.back() == '.' || kind.front() == '.')
                c.Fail("kind", "expected a full kind name such as Engine.Light");
            if (!kinds.insert(kind).second)
                c.Fail("kind", kind + " is listed twice on one object");
            json component = {{"kind", kind}, {"enabled", c.Bool("enabled", true)}};
            if (c.Has("values")) {
                if (!ValueTables().count(kind))
                    c.Fail("values", kind +
                                         " has no serializer for stored values, so it keeps its defaults; "
                                         "leave 'values' out");
                SourceFields v = c.Child("values");
                component["values"] = ReadValues(v, kind);
            }
            c.Finish();
            components.push_back(std::move(component));
        }
    o["components"] = components;
    json children = json::array();
    if (f.Has("children"))
        for (SourceFields& child : f.List("children")) children.push_back(ReadObject(child, depth + 1));
    o["children"] = children;
    f.Finish();
    return o;
}

}  // namespace

void BuildTemplates(const std::filesystem::path& contentDir, OutputFolder& out) {
    const std::filesystem::path p = contentDir / "prefabs.yaml";
    if (!std::filesystem::exists(p))
        return;
    SourceFields root = SourceFields::Load(p.string(), "prefabs.yaml");
    std::set<std::string> paths;
    for (SourceFields& t : root.List("templates")) {
        const std::string path = t.String("path");
        if (!OutputFolder::IsSafeRelativePath(path) || path.find('%') != std::string::npos)
            t.Fail("path", "'" + path + "' must be a path under Prefabs/ such as \"Cameras/camera.main\"");
        if (!paths.insert(path).second)
            t.Fail("path", "template " + path + " is defined twice");
        SourceFields object = t.Child("object");
        const json o = ReadObject(object, 0);
        t.Finish();
        out.Write("Prefabs/" + path + ".prefab", o.dump(2) + "\n");
    }
    root.Finish();
}

}  // namespace Tolvar::Tools
