#pragma once
// glTF 2.0 binary container: one glTF mesh and one node per named piece, each with POSITION,
// NORMAL, TEXCOORD_0, COLOR_0 and 32-bit indices. Coordinates are stored as the engine uses them
// (left-handed, y up, z forward, metres).
#include <cstdint>
#include <vector>

#include "tools/content/mesh_builder.h"

namespace Tolvar::Tools {

std::vector<uint8_t> WriteGlb(const std::vector<NamedMesh>& meshes);

}  // namespace Tolvar::Tools
