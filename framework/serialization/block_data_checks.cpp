/*
 * Refuses block data whose index paths do not form one gapless tree or whose numbers are out of
 * range, throwing a DataError at the first fault met. CheckIndexPaths puts mask and pooled
 * elements into one list and goes over it twice: first each path by itself, then the children
 * grouped by parent, which relies on what the first pass has ruled out. CheckNumbers works on raw
 * JSON instead, walking it recursively and passing the field name and a geometric flag downwards.
 * Neither check changes its input.
 */
#include "framework/serialization/block_data_checks.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <map>
#include <string_view>

#include "framework/helpers/data_error.h"
#include "framework/serialization/serialized_block_data.h"
#include "framework/serialization/transform_helper.h"

namespace Tolvar::BlockDataChecks {

namespace {

// Path points into the caller's element vectors, so an entry is valid only while the check runs.
struct Entry {
    const std::vector<int32_t>* path;
    bool pooled;
    std::string field;  // "maskElementsData[2]"
};

std::string Where(const Entry& e) {
    return e.field + ".pathToRootTransform";
}

// The parent path is empty for the root's own children: [3] without its last index is [], not
// [-1].
std::string ParentName(const std::vector<int32_t>& parent) {
    return parent.empty() ? std::string("the root") : "element " + TransformHelper::PathText(parent);
}

}  // namespace

void CheckIndexPaths(const std::string& file, const std::vector<MaskElementData>& masks,
                     const std::vector<PoolableElementData>& poolables) {
    std::vector<Entry> entries;
    entries.reserve(masks.size() + poolables.size());
    for (size_t i = 0; i < masks.size(); ++i)
        entries.push_back(
            {&masks[i].pathToRootTransform, false, "maskElementsData[" + std::to_string(i) + "]"});
    for (size_t i = 0; i < poolables.size(); ++i)
        entries.push_back(
            {&poolables[i].pathToRootTransform, true, "poolableElementsData[" + std::to_string(i) + "]"});

    std::map<std::vector<int32_t>, size_t> byPath;
    // Points into entries, which is full by now; growing that vector later could leave this
    // pointer dangling.
    const Entry* rootEntry = nullptr;
    for (size_t i = 0; i < entries.size(); ++i) {
        const Entry& e = entries[i];
        const std::vector<int32_t>& path = *e.path;
        const std::string text = TransformHelper::PathText(path);
        // Has to come before the grouping below, where path.end() - 1 and path.back() need at
        // least one index.
        if (path.empty())
            throw DataError(file, Where(e),
                            "is empty: every element needs an index path ([-1] for the root)");
        // The root is recognised before the search for negative indices, which would otherwise
        // refuse its -1.
        if (TransformHelper::IsRootPath(path)) {
            if (e.pooled)
                throw DataError(file, Where(e), "[-1] is the block root, which must be a mask element");
            if (rootEntry)
                throw DataError(file, Where(e),
                                "a second root element: " + rootEntry->field + " has [-1] already");
            rootEntry = &e;
        } else if (std::any_of(path.begin(), path.end(), [](int32_t v) { return v < 0; })) {
            throw DataError(file, Where(e),
                            "index path " + text + " holds a negative index (only the root is [-1])");
        }
        // emplace keeps the first owner of a path, so at->second names the earlier entry. Masks
        // were added first: if a mask and a pooled element share [0], the pooled one is reported
        // and the mask is named as the holder.
        const auto [at, added] = byPath.emplace(path, i);
        if (!added && !TransformHelper::IsRootPath(path))
            throw DataError(file, Where(e),
                            "index path " + text + " is also the path of " + entries[at->second].field);
    }
    if (!rootEntry)
        throw DataError(file, "maskElementsData", "has no root element (index path [-1])");

    // Children by parent path; the root's children are under the empty path.
    std::map<std::vector<int32_t>, std::vector<std::pair<int32_t, size_t>>> children;
    // Starts only when byPath is complete, so a child may be listed before its parent.
    for (size_t i = 0; i < entries.size(); ++i) {
        const std::vector<int32_t>& path = *entries[i].path;
        if (TransformHelper::IsRootPath(path))
            continue;
        // [2, 0, 1] has the parent [2, 0] and the sibling index 1. An empty parent needs no
        // lookup, since a root is known to exist here.
        std::vector<int32_t> parent(path.begin(), path.end() - 1);
        if (!parent.empty() && !byPath.count(parent))
            throw DataError(file, Where(entries[i]),
                            "index path " + TransformHelper::PathText(path) + " hangs under " +
                                TransformHelper::PathText(parent) + ", which no element has");
        children[parent].emplace_back(path.back(), i);
    }
    for (auto& [parent, list] : children) {
        // Listing order does not matter, only the indices do. Paths are unique, so no two siblings
        // share an index.
        std::stable_sort(list.begin(), list.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        // at() finds every non-empty parent, because the loop above refused those that no element
        // has.
        const bool underEntity = !parent.empty() && entries[byPath.at(parent)].pooled;
        // Indices 5, 6 pass under a pooled entity, where counting starts at the lowest listed
        // index, but fail under a mask element, where it starts at 0.
        const int32_t first = underEntity ? list.front().first : 0;
        // With 0, 1, 3 under a mask element, k = 2 expects 2 and finds 3; the error then says that
        // 3 children belong at indices 0 to 2.
        for (size_t k = 0; k < list.size(); ++k) {
            const int32_t expected = first + static_cast<int32_t>(k);
            if (list[k].first == expected)
                continue;
            const Entry& e = entries[list[k].second];
            const int32_t last = first + static_cast<int32_t>(list.size()) - 1;
            throw DataError(file, Where(e),
                            "index path " + TransformHelper::PathText(*e.path) +
                                " leaves the hierarchy: " + ParentName(parent) + " gets " +
                                std::to_string(list.size()) + " listed children, at indices " +
                                std::to_string(first) + " to " + std::to_string(last));
        }
    }
}

namespace {

// Matches the whole key, case included.
bool IsGeometric(std::string_view key) {
    static constexpr std::string_view keys[] = {"size",   "center",          "localPosition", "localScale",
                                                "anchor", "connectedAnchor", "matrix"};
    return std::find(std::begin(keys), std::end(keys), key) != std::end(keys);
}

// Once set, the geometric flag holds for everything below: in {"size": {"x": 5}} the number is
// checked as "size.x" with the coordinate limit. Strings, booleans and nulls pass unchecked.
void Walk(const std::string& file, const std::string& field, const nlohmann::json& j, bool geometric) {
    if (j.is_number()) {
        const double v = j.get<double>();
        // Compared as a double, because narrowing 1e39 to float first would lose the value the
        // message should show.
        if (!std::isfinite(v) || std::fabs(v) > static_cast<double>(FLT_MAX))
            throw DataError(file, field, j.dump() + " is not a finite 32-bit number");
        // Exactly 100000 or -100000 still passes.
        if (geometric && std::fabs(v) > maxCoordinate)
            throw DataError(file, field,
                            j.dump() + " lies beyond the limit of " +
                                std::to_string(static_cast<int>(maxCoordinate)) +
                                " m for sizes, positions and scales");
        return;
    }
    if (j.is_object()) {
        // An empty field name marks the top of the file, where a leading dot would spoil the
        // reported name.
        for (auto it = j.begin(); it != j.end(); ++it)
            Walk(file, field.empty() ? it.key() : field + "." + it.key(), it.value(),
                 geometric || IsGeometric(it.key()));
        return;
    }
    if (j.is_array())
        for (size_t i = 0; i < j.size(); ++i)
            Walk(file, field + "[" + std::to_string(i) + "]", j[i], geometric);
}

}  // namespace

// The flag starts unset and `field` is not tested: only keys inside `values` switch the coordinate
// limit on.
void CheckNumbers(const std::string& file, const std::string& field, const nlohmann::json& values) {
    Walk(file, field, values, false);
}

}  // namespace Tolvar::BlockDataChecks
