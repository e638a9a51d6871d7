#pragma once
// Sprites from a PNG plus an optional sidecar "<name>.sprite.json":
//   { "pivot": [0.5, 0.5], "border": [l, b, r, t], "pixelsPerUnit": 100,
//     "filter": "point" | "bilinear", "wrap": "clamp" | "repeat", "mipmaps": false,
//     "sprites": [ { "name": "a", "rect": [x, y, w, h], "pivot": [..], "border": [..] } ] }
// Every field is optional. Rectangles are in texture pixels with the origin at the bottom-left
// (as Texture stores rows). Without "sprites" the PNG is one sprite covering the texture;
// with it, each rectangle is a part and the first one is the main asset.
#include <memory>
#include <vector>

#include "engine/core/texture.h"
#include "engine/resources/resources.h"

namespace Engine {

std::vector<std::unique_ptr<Asset>> LoadSprites(const ResourceFile& file);
// The texture part of the sidecar (filter, wrap, mipmaps), when the PNG has one.
void ApplyTextureSettings(const ResourceFile& file, Texture& texture);

}  // namespace Engine
