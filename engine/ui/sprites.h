#pragma once
// Sprites by name. Sprites loaded by the resource store (PNG + ".sprite.json" sidecar) are
// registered by name with RegisterFolder; others are cut here from already-loaded textures:
// the whole texture, a rectangle, or the entries of a sidecar JSON of the same format:
//   { "pivot": [0.5, 0.5], "border": [l, b, r, t], "pixelsPerUnit": 100 }            one sprite
//   { "sprites": [ { "name": "icon", "rect": [x, y, w, h], "pivot": [...], "border": [...] } ] }
// Rectangles are in texture pixels with the origin at the bottom-left (as Texture stores rows);
// borders are left, bottom, right, top in pixels. Every field is optional except name and rect
// in a list. Sprites made here (and textures handed over) are owned by the registry and live
// until Clear(); a replaced name keeps its old sprite alive, so pointers never dangle.
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/texture.h"

namespace Engine {

class Sprites {
public:
    // Adds (or replaces) a sprite under its Name().
    static Sprite& Add(std::unique_ptr<Sprite> sprite);
    // A sprite over a region of a texture (rect in texture pixels, origin bottom-left).
    static Sprite& Add(const std::string& name, Texture& texture, Rect rect, Vector2 pivot = {0.5f, 0.5f},
                       Vector4 border = {});
    // The whole texture as one sprite.
    static Sprite& Add(const std::string& name, Texture& texture);
    // Registers a sprite owned elsewhere (the resource store) under a name / its Name().
    static Sprite& Register(const std::string& name, Sprite& sprite);
    static Sprite& Register(Sprite& sprite) { return Register(sprite.Name(), sprite); }
    // Every sprite the resource store has under a folder (and its subfolders), by Name().
    // Returns how many were registered.
    static size_t RegisterFolder(std::string_view folder);
    // Keeps a texture alive for the registry's sprites.
    static Texture& AdoptTexture(std::unique_ptr<Texture> texture);

    // Reads a sidecar JSON (format above) for a texture. A single-sprite file names the sprite
    // `name`; list entries use their own names. Fails with std::runtime_error naming the file
    // and the field at fault.
    static void LoadSidecar(const std::string& jsonPath, Texture& texture, const std::string& name);
    static void ParseSidecar(std::string_view json, const std::string& fileName, Texture& texture,
                             const std::string& name);

    // nullptr when there is no such sprite.
    static Sprite* Find(std::string_view name);
    // Fails with std::out_of_range("Sprite <name> is not found.").
    static Sprite& Get(std::string_view name);
    // A small opaque white sprite (plain-colour panels that still want a sprite).
    static Sprite& White();
    static void Clear();
};

}  // namespace Engine
