/*
 * Reads physic materials from JSON and works out the joint friction or bounce of two surfaces. The
 * registered loader hands a file's text to the parser, which starts from a default material,
 * overwrites the fields that are present and then checks their ranges. The loader adds name and
 * path afterwards. Bad input ends in a ResourceError, so a half-read material is never returned.
 */
#include "engine/physics/physic_material.h"

#include <nlohmann/json.hpp>

#include "engine/resources/resources.h"

namespace Engine {

float PhysicMaterial::Combine(float a, PhysicMaterialCombine modeA, float b, PhysicMaterialCombine modeB) {
    // Relies on the numeric order of the enum. Average (0) with 0.6 against Minimum (1) with 0.1
    // picks Minimum and gives 0.1; with Average on both sides the result is 0.35.
    const PhysicMaterialCombine mode = static_cast<int>(modeA) > static_cast<int>(modeB) ? modeA : modeB;
    switch (mode) {
        case PhysicMaterialCombine::Minimum:
            return a < b ? a : b;
        case PhysicMaterialCombine::Multiply:
            return a * b;
        case PhysicMaterialCombine::Maximum:
            return a > b ? a : b;
        case PhysicMaterialCombine::Average:
            break;
    }
    return (a + b) * 0.5f;
}

namespace {

PhysicMaterialCombine ParseCombine(const nlohmann::json& v, const std::string& file, const char* field) {
    // The position of a name is its enum value, so this order must follow PhysicMaterialCombine.
    // Names are compared case-sensitively, and a number such as 1.0 is refused because it is not
    // an integer in JSON.
    static const char* names[] = {"Average", "Minimum", "Multiply", "Maximum"};
    if (v.is_number_integer()) {
        const int n = v.get<int>();
        if (n >= 0 && n <= 3)
            return static_cast<PhysicMaterialCombine>(n);
    } else if (v.is_string()) {
        const std::string s = v.get<std::string>();
        for (int i = 0; i < 4; ++i)
            if (s == names[i])
                return static_cast<PhysicMaterialCombine>(i);
    }
    throw ResourceError(
        file, std::string("field '") + field + "' must be Average, Minimum, Multiply, Maximum or 0..3");
}

float ParseFloat(const nlohmann::json& doc, const std::string& file, const char* field, float fallback) {
    auto it = doc.find(field);
    // Only an absent key takes the fallback; an explicit null is not a number and throws.
    if (it == doc.end())
        return fallback;
    if (!it->is_number())
        throw ResourceError(file, std::string("field '") + field + "' must be a number");
    return it->get<float>();
}

}  // namespace

std::unique_ptr<PhysicMaterial> ParsePhysicMaterial(std::string_view json, const std::string& fileName) {
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(json);
    } catch (const nlohmann::json::parse_error& e) {
        throw ResourceError(fileName, std::string("invalid JSON: ") + e.what());
    }
    if (!doc.is_object())
        throw ResourceError(fileName, "a physic material must be a JSON object");
    auto m = std::make_unique<PhysicMaterial>();
    m->dynamicFriction = ParseFloat(doc, fileName, "dynamicFriction", m->dynamicFriction);
    m->staticFriction = ParseFloat(doc, fileName, "staticFriction", m->staticFriction);
    m->bounciness = ParseFloat(doc, fileName, "bounciness", m->bounciness);
    if (auto it = doc.find("frictionCombine"); it != doc.end())
        m->frictionCombine = ParseCombine(*it, fileName, "frictionCombine");
    if (auto it = doc.find("bounceCombine"); it != doc.end())
        m->bounceCombine = ParseCombine(*it, fileName, "bounceCombine");
    // Friction has no upper limit, while bounciness is held to 0..1 below.
    if (m->dynamicFriction < 0 || m->staticFriction < 0)
        throw ResourceError(fileName, "field 'dynamicFriction'/'staticFriction' must not be negative");
    if (m->bounciness < 0 || m->bounciness > 1)
        throw ResourceError(fileName, "field 'bounciness' must be within 0..1");
    return m;
}

void RegisterPhysicMaterialLoader() {
    Resources::RegisterLoader<PhysicMaterial>(
        {".json"},
        [](const ResourceFile& file) -> std::unique_ptr<Asset> {
            auto m = ParsePhysicMaterial(file.Text(), file.filePath);
            // For "surfaces/ice" the name is "ice". Without a slash, find_last_of gives npos, and
            // npos + 1 wraps to 0, so the whole path becomes the name.
            m->SetName(file.resourcePath.substr(file.resourcePath.find_last_of('/') + 1));
            m->SetPath(file.resourcePath);
            return m;
        },
        {}, "PhysicMaterial");
}

}  // namespace Engine
