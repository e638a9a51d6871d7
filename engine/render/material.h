#pragma once
// Materials: a shader name plus named properties (colours, floats, vectors, textures).
// Shared materials are registered by name, so changing one changes every renderer that uses it;
// a renderer's property block overrides single properties for that renderer only.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/color.h"
#include "engine/core/texture.h"

namespace Engine {

enum class PropertyType : uint8_t { Color, Float, Vector, Texture };

struct MaterialProperty {
    std::string name;
    PropertyType type = PropertyType::Float;
    Vector4 value;                     // colour as (r, g, b, a), a float in x
    const Texture* texture = nullptr;  // texture properties only
};

// The values the shaders read, found by name once per edit of a property set.
struct ShaderValues {
    enum : uint8_t { BaseColor = 1, FinalColor = 2, BaseMap = 4, BaseMapST = 8 };
    uint8_t has = 0;                   // which of the values below the set gives
    Color baseColor = Color::White();  // "_BaseColor", else "_Color"
    Color finalColor{1, 1, 1, 0};      // "_FinalColor"
    Vector4 baseMapST{1, 1, 0, 0};     // "_BaseMap_ST"
    const Texture* baseMap = nullptr;  // "_BaseMap", else "_MainTex"
};

// Named properties; a handful per material, so a flat list beats a map.
class PropertySet {
public:
    void SetColor(std::string_view name, Color c);
    void SetFloat(std::string_view name, float v);
    void SetVector(std::string_view name, Vector4 v);
    void SetTexture(std::string_view name, const Texture* t);
    Color GetColor(std::string_view name, Color fallback = Color::White()) const;
    float GetFloat(std::string_view name, float fallback = 0.0f) const;
    Vector4 GetVector(std::string_view name, Vector4 fallback = {}) const;
    const Texture* GetTexture(std::string_view name) const;
    bool HasProperty(std::string_view name) const { return Find(name) != nullptr; }
    const MaterialProperty* Find(std::string_view name) const;
    const std::vector<MaterialProperty>& Properties() const { return properties; }
    bool IsEmpty() const { return properties.empty(); }
    void Clear();
    // Changes on every edit (the renderer re-reads uniforms only when it moved).
    uint32_t Version() const { return version; }
    // The shader's values, looked up by name again only after an edit.
    const ShaderValues& Resolved() const;

private:
    MaterialProperty& Slot(std::string_view name, PropertyType type);
    std::vector<MaterialProperty> properties;
    uint32_t version = 1;
    mutable uint32_t resolvedVersion = 0;
    mutable ShaderValues resolved;
};

// Per-renderer overrides.
class MaterialPropertyBlock : public PropertySet {};

enum class BlendMode : uint8_t { Opaque, Alpha, Additive };

class Material : public Asset, public PropertySet {
public:
    Material() = default;
    explicit Material(std::string shaderName) : shader(std::move(shaderName)) {}

    // "Lit" (default), "Unlit", "Particles" (unlit, camera facing), "Sprite".
    std::string shader = "Lit";
    BlendMode blend = BlendMode::Opaque;
    bool doubleSided = false;
    int renderQueue = 2000;  // opaque < 2500 <= transparent, drawn back to front

    bool IsTransparent() const { return blend != BlendMode::Opaque || renderQueue >= 2500; }
    // The main colour ("_BaseColor").
    Color MainColor() const { return GetColor("_BaseColor"); }
    void SetMainColor(Color c) { SetColor("_BaseColor", c); }
    // Unlit shaders ("Unlit", "Particles", "Sprite") skip the lights.
    bool IsUnlit() const;
    // A small number unique to this material, handed out on first use: draws sort by it.
    uint32_t SortId() const;

private:
    mutable uint32_t sortId = 0;
};

// Shared materials by name. Owns what is added; lookups return nullptr when missing.
class MaterialLibrary {
public:
    static Material& Add(std::unique_ptr<Material> material);
    // Adds a plain material of that name and shader if none exists yet.
    static Material& GetOrCreate(std::string_view name, std::string_view shader = "Lit");
    static Material* Find(std::string_view name);
    // A non-owning registration of a material owned elsewhere (the resource store).
    static void AddShared(Material& material);
    static void Clear();
};

// Material description (".material.json"):
//   { "shader": "Lit", "blend": "opaque" | "alpha" | "additive", "renderQueue": 2000,
//     "doubleSided": false,
//     "colors":   { "_BaseColor": "#RRGGBB[AA]" or [r, g, b, a] },
//     "floats":   { "_Smoothness": 0.2 },
//     "vectors":  { "_Tiling": [1, 1, 0, 0] },
//     "textures": { "_BaseMap": "Textures/road" } }
// `loadTexture` resolves texture paths (nullptr result: property left without texture).
// Throws std::runtime_error naming `fileName` and the bad field.
using TextureResolver = const Texture* (*)(const std::string& path, void* context);
std::unique_ptr<Material> ParseMaterialJson(std::string_view text, const std::string& fileName,
                                            TextureResolver loadTexture = nullptr, void* context = nullptr);

}  // namespace Engine
