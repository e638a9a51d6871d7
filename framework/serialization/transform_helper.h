#pragma once
// Index paths: [-1] is the block root; otherwise the sibling indices from the root down.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/scene_object.h"

namespace Tolvar {

class TransformHelper {
public:
    static std::vector<int32_t> GetChildPath(const Engine::Transform& root, const Engine::Transform& child);
    // The object at `path` below root (nullptr for an empty path); throws when the path leaves
    // the hierarchy.
    static Engine::SceneObject* GetChildObject(Engine::SceneObject& root, const std::vector<int32_t>& path);
    template <class T>
    static T* GetChild(Engine::SceneObject& root, const std::vector<int32_t>& path) {
        Engine::SceneObject* o = GetChildObject(root, path);
        return o ? o->GetComponent<T>() : nullptr;
    }
    // Parents child under the object at path minus its last index, keeping the child's local
    // values; the child becomes the last child there.
    static void RestoreHierarchy(Engine::SceneObject& root, Engine::SceneObject& child,
                                 const std::vector<int32_t>& path);

    static bool IsRootPath(const std::vector<int32_t>& path) { return path.size() == 1 && path[0] == -1; }
    // "[2, 0]", as messages show a path.
    static std::string PathText(const std::vector<int32_t>& path);
};

class PathFormatter {
public:
    static const std::vector<int32_t>& FormatPath(const std::vector<int32_t>& path) { return path; }
};

}  // namespace Tolvar
