/*
 * Converts the object trees in prefabs.yaml into one JSON .prefab file per template.
 * BuildTemplates checks each path and passes the template's object to ReadObject, which validates
 * the fields, gathers the components and recurses into children. Component values go through the
 * record reader found for their kind. A template is written once its whole tree has been read.
 */
#include "tools/content/template_source.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/core/layers.h"
#include "tools/content/component_records.h"
#include "tools/content/source_fields.h"

namespace Tolvar::Tools {

using nlohmann::json;

namespace {

// Four decimals, computed in double, keep float noise out of the JSON: 0.1f widens to about
// 0.1000000015 and is stored as 0.1.
double Tidy(float v) {
    return std::round(static_cast<double>(v) * 1e4) / 1e4;
}

json Vec(Engine::Vector3 p) {
    return {{"x", Tidy(p.x)}, {"y", Tidy(p.y)}, {"z", Tidy(p.z)}};
}

json ReadObject(SourceFields& f, int depth) {
    // The root has depth 0, so a chain may hold the root and 16 levels below it. The limit also
    // bounds the recursion.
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
    // The negated form refuses NaN as well as zero and mirroring scales.
    if (!(scale.x > 0 && scale.y > 0 && scale.z > 0))
        f.Fail("scale", "every axis must be greater than 0");
    o["scale"] = Vec(scale);
    json components = json::array();
    // The set belongs to one call, so a child may carry the same kind as its parent.
    std::set<std::string> kinds;
    if (f.Has("components"))
        for (SourceFields& c : f.List("components")) {
            const std::string kind = c.String("kind");
            // The find test comes first because front() and back() need a non-empty string.
            // "Light", ".Light" and "Engine." are all refused.
            if (kind.find('.') == std::string::npos || kind.back() == '.' || kind.front() == '.')
                c.Fail("kind", "expected a full kind name such as Engine.Light");
            if (!kinds.insert(kind).second)
                c.Fail("kind", kind + " is listed twice on one object");
            json component = {{"kind", kind}, {"enabled", c.Bool("enabled", true)}};
            if (c.Has("values")) {
                const ComponentRecordKind* record = FindComponentRecord(kind);
                if (!record)
                    c.Fail("values", kind +
                                         " has no serializer for stored values, so it keeps its defaults; "
                                         "leave 'values' out");
                if (kind == "Engine.Transform")
                    c.Fail("values", "an object's transform comes from its position, euler and scale");
                SourceFields v = c.Child("values");
                component["values"] = record->read(v, kind);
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
    // A content folder without this file is valid and yields no prefabs.
    if (!std::filesystem::exists(p))
        return;
    SourceFields root = SourceFields::Load(p.string(), "prefabs.yaml");
    std::set<std::string> paths;
    for (SourceFields& t : root.List("templates")) {
        const std::string path = t.String("path");
        // '%' has a meaning of its own in stored asset paths, where it splits a file from a piece
        // of it, as in "Models/pickups%Coin".
        if (!OutputFolder::IsSafeRelativePath(path) || path.find('%') != std::string::npos)
            t.Fail("path", "'" + path + "' must be a path under Prefabs/ such as \"Cameras/camera.main\"");
        if (!paths.insert(path).second)
            t.Fail("path", "template " + path + " is defined twice");
        SourceFields object = t.Child("object");
        const json o = ReadObject(object, 0);
        // ReadObject has already finished the object's own reader, so this closes the template's
        // entry around it.
        t.Finish();
        out.Write("Prefabs/" + path + ".prefab", o.dump(2) + "\n");
    }
    root.Finish();
}

}  // namespace Tolvar::Tools
