#pragma once
// Meshes in and out of glTF 2.0 binary files (.glb).
//
// Loading: each glTF mesh becomes one Mesh named after it ("mesh<index>" when unnamed), each
// triangle primitive one sub-mesh; primitives that share their vertex accessors share vertices.
// Read: POSITION, NORMAL, TEXCOORD_0, COLOR_0 (float or normalised integers), indices.
// Vertices stay in the mesh's own space: node transforms of the file are ignored.
// glTF is right-handed; our space is left-handed, so x is negated and each triangle's winding
// reversed (front faces stay front faces, clockwise seen from the front), and v becomes 1 - v
// (glTF's texture origin is the top-left). EncodeGlb applies the inverse, so a round trip
// gives back the same mesh.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/mesh.h"

namespace Engine {

// Throws ResourceError naming `fileName` for anything malformed.
std::vector<std::unique_ptr<Mesh>> LoadGlbMeshes(std::span<const uint8_t> bytes, const std::string& fileName);

// A .glb holding each mesh (by its Name()) under a node of its own.
std::vector<uint8_t> EncodeGlb(const std::vector<const Mesh*>& meshes);

}  // namespace Engine
