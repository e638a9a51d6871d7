#pragma once
// Sprites by name. The registry owns the sprites (and any textures handed to it); everything
// else holds plain pointers. Sprites are cut from already-loaded textures: the whole texture,
// a rectangle, or the entries of a sidecar JSON file describing pivot and borders:
//   { "pivot": [0.5, 0.5], "border": [l, b, r, t], "pixelsPerUnit": 100 }            one sprite
//   { "sprites": [ { "name": "icon", "rect": [x, y, w, h], "pivot": [...], "border": [...] } ] }
// Rectangles are in image pixels measured from the image's top-left corner, as drawn in an
// image editor; borders are left, bottom, right, top in pixels. Every field is optional except
// name and rect in a list.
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
