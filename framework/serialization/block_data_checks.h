#pragma once
// Checks a block description must pass when it is loaded, so that bad data stops with the file
// and the field instead of building a wrong tree, an object at infinity or a track of overflowing
// length. Each check throws a DataError naming the file and the field.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace Tolvar {

struct MaskElementData;
struct PoolableElementData;

namespace BlockDataChecks {

// Sizes, positions, scales, anchors and mesh matrices stay within this many metres of zero:
// no block comes near it, and float positions out there have lost their centimetres.
inline constexpr double maxCoordinate = 100000.0;

// Index paths: exactly one mask element is the root [-1] (no pooled entity may be); every other
// path is non-empty, has no negative index, is not shared, hangs under an element that exists,
// and the indices under one parent run 0, 1, 2, … (under a pooled entity, whose template may
// bring children of its own, they run on without a gap).
void CheckIndexPaths(const std::string& file, const std::vector<MaskElementData>& masks,
                     const std::vector<PoolableElementData>& poolables);

// Every number fits a 32-bit float, and numbers under the geometric members (size, center,
// localPosition, localScale, anchor, connectedAnchor, matrix) stay within maxCoordinate.
// `field` names where `values` sits ("" for the whole file).
void CheckNumbers(const std::string& file, const std::string& field, const nlohmann::json& values);

}  // namespace BlockDataChecks
}  // namespace Tolvar
