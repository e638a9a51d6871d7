#pragma once
// The resource folder the viewer reads. Blocks are built by a pooled PoolableBlock entity whose
// template the pools manager finds under "Prefabs/". When the folder ships no such template, the
// viewer mounts a temporary mirror of it instead (a link per file, the folder itself untouched)
// with one extra file, "Prefabs/block.prefab", and removes the mirror when done.
#include <filesystem>
#include <stdexcept>
#include <string>

namespace Tolvar::Tools {

// A viewer failure with a message for the user (a path, a field, what is wrong).
class ViewerError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class ResourceOverlay {
public:
    static constexpr const char* blockTemplatePath = "Prefabs/block.prefab";
    static constexpr const char* blockTemplate =
        R"({"name": "block", "active": false, "components": [)"
        R"({"kind": "Tolvar.PoolableBlock"}, {"kind": "Engine.MeshFilter"}, {"kind": "Engine.MeshRenderer"}]})";

    // Sets the resource root to `folder`, or to a mirror of it when it has no block template.
    // The component kinds must be registered (templates are parsed to find the block's).
    explicit ResourceOverlay(const std::filesystem::path& folder);
    ~ResourceOverlay();
    ResourceOverlay(const ResourceOverlay&) = delete;
    ResourceOverlay& operator=(const ResourceOverlay&) = delete;

    const std::filesystem::path& Folder() const { return folder; }
    bool Mirrored() const { return !mirror.empty(); }
    // A message with the mirror's paths turned back into the real folder's.
    std::string Explain(const std::string& message) const;

    // True when some template under "Prefabs/" of the current root has a PoolableBlock root.
    static bool HasBlockTemplate();

private:
    std::filesystem::path folder;
    std::filesystem::path mirror;
};

}  // namespace Tolvar::Tools
