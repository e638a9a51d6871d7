/*
 * Stores a material's named values in a flat list, caches the few that the shaders read, keeps a
 * registry of materials by name and builds a material from JSON text. The setters go through Slot,
 * which raises a version number; Resolved searches the list again only when that number differs
 * from the one it last saw. The registry has two lists: one owns the materials given to Add, the
 * other holds the raw pointers that Find walks. The parser fills a new material through the same
 * setters and throws on the first bad field, so a caller gets a finished material or an exception.
 */
#include "engine/render/material.h"

#include <nlohmann/json.hpp>

#include <stdexcept>

namespace Engine {

// Names must match exactly, case included. The result points into the vector, so adding a property
// or clearing the set can leave it dangling.
const MaterialProperty* PropertySet::Find(std::string_view name) const {
    for (const MaterialProperty& p : properties)
        if (p.name == name)
            return &p;
    return nullptr;
}

// The version starts at 1 and resolvedVersion at 0, so the first call always builds the cache. The
// returned reference is to the cached member, whose contents change at the first call after an
// edit.
const ShaderValues& PropertySet::Resolved() const {
    if (resolvedVersion == version)
        return resolved;
    ShaderValues v;
    if (const MaterialProperty* x = Find("_BaseColor"); x || (x = Find("_Color"))) {
        v.has |= ShaderValues::BaseColor;
        v.baseColor = {x->value.x, x->value.y, x->value.z, x->value.w};
    }
    if (const MaterialProperty* x = Find("_FinalColor")) {
        v.has |= ShaderValues::FinalColor;
        v.finalColor = {x->value.x, x->value.y, x->value.z, x->value.w};
    }
    // The flag records that the property exists, not that it has a texture: a "_BaseMap" set to
    // nullptr still sets BaseMap and still hides "_MainTex".
    if (const MaterialProperty* x = Find("_BaseMap"); x || (x = Find("_MainTex"))) {
        v.has |= ShaderValues::BaseMap;
        v.baseMap = x->texture;
    }
    if (const MaterialProperty* x = Find("_BaseMap_ST")) {
        v.has |= ShaderValues::BaseMapST;
        v.baseMapST = x->value;
    }
    resolved = v;
    resolvedVersion = version;
    return resolved;
}

bool Material::IsUnlit() const {
    return shader == "Unlit" || shader == "Particles" || shader == "Sprite";
}

// Zero means no number yet, so the counter is raised before use and the first material asked gets
// 1. Numbers follow the order of first calls, not the order of creation.
uint32_t Material::SortId() const {
    static uint32_t next = 0;
    if (!sortId)
        sortId = ++next;
    return sortId;
}

// Finds or appends the entry and sets its type, leaving the value to the calling setter. The
// version rises before that value is written, so the setter must write at once: a Resolved call in
// between would cache the old value under the new version. Setting a float under a colour's name
// reuses the entry, so a name is held once.
MaterialProperty& PropertySet::Slot(std::string_view name, PropertyType type) {
    ++version;
    for (MaterialProperty& p : properties)
        if (p.name == name) {
            p.type = type;
            return p;
        }
    properties.push_back({std::string(name), type, {}, nullptr});
    return properties.back();
}

void PropertySet::SetColor(std::string_view name, Color c) {
    Slot(name, PropertyType::Color).value = {c.r, c.g, c.b, c.a};
}
void PropertySet::SetFloat(std::string_view name, float v) {
    Slot(name, PropertyType::Float).value = {v, 0, 0, 0};
}
void PropertySet::SetVector(std::string_view name, Vector4 v) {
    Slot(name, PropertyType::Vector).value = v;
}
void PropertySet::SetTexture(std::string_view name, const Texture* t) {
    Slot(name, PropertyType::Texture).texture = t;
}

Color PropertySet::GetColor(std::string_view name, Color fallback) const {
    const MaterialProperty* p = Find(name);
    return p ? Color{p->value.x, p->value.y, p->value.z, p->value.w} : fallback;
}
float PropertySet::GetFloat(std::string_view name, float fallback) const {
    const MaterialProperty* p = Find(name);
    return p ? p->value.x : fallback;
}
Vector4 PropertySet::GetVector(std::string_view name, Vector4 fallback) const {
    const MaterialProperty* p = Find(name);
    return p ? p->value : fallback;
}
const Texture* PropertySet::GetTexture(std::string_view name) const {
    const MaterialProperty* p = Find(name);
    return p ? p->texture : nullptr;
}
void PropertySet::Clear() {
    // Clearing an empty set leaves the version alone, so nothing that watches it re-reads values
    // that did not change.
    if (properties.empty())
        return;
    properties.clear();
    ++version;
}

namespace {
struct Library {
    std::vector<std::unique_ptr<Material>> owned;
    std::vector<Material*> all;
};
// A function-local static is built on first use, so materials can be registered even while other
// statics are still being initialised.
Library& Lib() {
    static Library lib;
    return lib;
}
}  // namespace

// The reference is taken before the pointer is moved; it stays good because the move hands over
// ownership without moving the object. A material that loses its name to a newer one stays in the
// owned list, so pointers to it last until Clear.
Material& MaterialLibrary::Add(std::unique_ptr<Material> material) {
    Material& m = *material;
    Lib().owned.push_back(std::move(material));
    AddShared(m);
    return m;
}

// Matches on the name the material has at this moment, so the name must be set before the call.
// The caller keeps ownership and must keep the material alive while it is registered.
void MaterialLibrary::AddShared(Material& material) {
    auto& all = Lib().all;
    for (Material*& existing : all)
        if (existing->Name() == material.Name()) {
            existing = &material;  // a newer material of that name takes over the name
            return;
        }
    all.push_back(&material);
}

// The shader counts only when the material is created; one already registered under the name is
// returned with the shader it has.
Material& MaterialLibrary::GetOrCreate(std::string_view name, std::string_view shader) {
    if (Material* m = Find(name))
        return *m;
    auto m = std::make_unique<Material>(std::string(shader));
    m->SetName(std::string(name));
    return Add(std::move(m));
}

Material* MaterialLibrary::Find(std::string_view name) {
    for (Material* m : Lib().all)
        if (m->Name() == name)
            return m;
    return nullptr;
}

// Destroys the materials that came in through Add, which ends the references Add and GetOrCreate
// returned. Those from AddShared are only forgotten.
void MaterialLibrary::Clear() {
    Lib().all.clear();
    Lib().owned.clear();
}

namespace {
// Builds messages such as "road.json: field 'blend' must be ...". The material loader strips the
// leading file name and colon, so that part of the format must stay in step with it.
[[noreturn]] void Fail(const std::string& file, const std::string& field, const std::string& what) {
    throw std::runtime_error(file + ": field '" + field + "' " + what);
}

// Missing z becomes 0 and missing w becomes defaultW: [0.5, 0.25] with a defaultW of 1 gives (0.5,
// 0.25, 0, 1). Colours pass 1 so that they are opaque without an alpha; plain vectors pass 0.
Vector4 ReadVector(const nlohmann::json& v, const std::string& file, const std::string& field,
                   float defaultW) {
    if (!v.is_array() || v.size() < 2 || v.size() > 4)
        Fail(file, field, "must be an array of 2 to 4 numbers");
    float out[4] = {0, 0, 0, defaultW};
    for (size_t i = 0; i < v.size(); ++i) {
        if (!v[i].is_number())
            Fail(file, field, "must hold numbers only");
        out[i] = v[i].get<float>();
    }
    return {out[0], out[1], out[2], out[3]};
}
}  // namespace

std::unique_ptr<Material> ParseMaterialJson(std::string_view text, const std::string& file,
                                            TextureResolver loadTexture, void* context) {
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        throw std::runtime_error(file + ": not valid JSON (" + e.what() + ")");
    }
    if (!doc.is_object())
        throw std::runtime_error(file + ": a material description must be a JSON object");
    auto m = std::make_unique<Material>();
    // nlohmann::json keeps object keys sorted, so fields arrive alphabetically whatever their
    // order in the text. If one name appears in several groups, "colors" is applied first, then
    // "floats", "textures" and "vectors", and the last one sets the type.
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        const std::string& key = it.key();
        const nlohmann::json& v = it.value();
        if (key == "shader") {
            if (!v.is_string() || v.get<std::string>().empty())
                Fail(file, key, "must be a shader name");
            m->shader = v.get<std::string>();
        } else if (key == "blend") {
            const std::string b = v.is_string() ? v.get<std::string>() : "";
            if (b == "opaque")
                m->blend = BlendMode::Opaque;
            else if (b == "alpha")
                m->blend = BlendMode::Alpha;
            else if (b == "additive")
                m->blend = BlendMode::Additive;
            else
                Fail(file, key, "must be \"opaque\", \"alpha\" or \"additive\"");
            // Moves a blended material out of the opaque range. "blend" sorts before
            // "renderQueue", so a queue given in the file is applied afterwards and replaces the
            // 3000.
            if (m->blend != BlendMode::Opaque && m->renderQueue < 2500)
                m->renderQueue = 3000;
        } else if (key == "renderQueue") {
            if (!v.is_number_integer())
                Fail(file, key, "must be an integer");
            m->renderQueue = v.get<int>();
        } else if (key == "doubleSided") {
            if (!v.is_boolean())
                Fail(file, key, "must be true or false");
            m->doubleSided = v.get<bool>();
        } else if (key == "colors") {
            if (!v.is_object())
                Fail(file, key, "must be an object of colours");
            for (auto c = v.begin(); c != v.end(); ++c) {
                const std::string field = key + "." + c.key();
                Color col;
                if (c.value().is_string()) {
                    if (!Color::FromHex(c.value().get<std::string>().c_str(), col))
                        Fail(file, field, "must be \"#RRGGBB\" or \"#RRGGBBAA\"");
                } else {
                    const Vector4 x = ReadVector(c.value(), file, field, 1.0f);
                    col = {x.x, x.y, x.z, x.w};
                }
                m->SetColor(c.key(), col);
            }
        } else if (key == "floats") {
            if (!v.is_object())
                Fail(file, key, "must be an object of numbers");
            for (auto f = v.begin(); f != v.end(); ++f) {
                if (!f.value().is_number())
                    Fail(file, key + "." + f.key(), "must be a number");
                m->SetFloat(f.key(), f.value().get<float>());
            }
        } else if (key == "vectors") {
            if (!v.is_object())
                Fail(file, key, "must be an object of vectors");
            for (auto f = v.begin(); f != v.end(); ++f)
                m->SetVector(f.key(), ReadVector(f.value(), file, key + "." + f.key(), 0.0f));
        } else if (key == "textures") {
            if (!v.is_object())
                Fail(file, key, "must be an object of texture paths");
            for (auto f = v.begin(); f != v.end(); ++f) {
                if (!f.value().is_string())
                    Fail(file, key + "." + f.key(), "must be a texture path");
                const std::string path = f.value().get<std::string>();
                // An empty path or a missing resolver still creates the property, with a null
                // texture, so HasProperty is true for it.
                m->SetTexture(f.key(), loadTexture && !path.empty() ? loadTexture(path, context) : nullptr);
            }
        } else {
            Fail(file, key,
                 "is not a material field (shader, blend, renderQueue, doubleSided, colors, floats, vectors, "
                 "textures)");
        }
    }
    return m;
}

}  // namespace Engine
