/*
 * Turns a transform's place under a root into a list of sibling indices, and walks such a list
 * back down to find an object or to put one in place again. Lookup and re-parenting share one
 * descent, which throws at the first index that has no child. A path stays right only while the
 * sibling order along it is unchanged.
 */
#include "framework/serialization/transform_helper.h"

#include <stdexcept>
#include <string>

namespace Tolvar {

std::vector<int32_t> TransformHelper::GetChildPath(const Engine::Transform& root,
                                                   const Engine::Transform& child) {
    if (&root == &child)
        return {-1};
    std::vector<int32_t> stack;
    stack.reserve(10);
    // Climbs from child to root, so the indices are collected deepest first and the return
    // reverses them: index 0 under index 2 is pushed as 0, 2 and returned as [2, 0].
    for (const Engine::Transform* t = &child; t && t != &root && t->Parent(); t = t->Parent())
        stack.push_back(t->GetSiblingIndex());
    return {stack.rbegin(), stack.rend()};
}

std::string TransformHelper::PathText(const std::vector<int32_t>& path) {
    std::string s = "[";
    for (size_t i = 0; i < path.size(); ++i) s += (i ? ", " : "") + std::to_string(path[i]);
    return s + "]";
}

namespace {

Engine::Transform& Descend(Engine::SceneObject& root, const std::vector<int32_t>& path, size_t count) {
    Engine::Transform* t = &root.GetTransform();
    for (size_t i = 0; i < count; ++i) {
        Engine::Transform* next = t->GetChild(path[i]);
        if (!next)
            throw std::out_of_range("Index path " + TransformHelper::PathText(path) +
                                    " leaves the hierarchy of " + root.Name() + " at index " +
                                    std::to_string(path[i]));
        t = next;
    }
    return *t;
}
}  // namespace

Engine::SceneObject* TransformHelper::GetChildObject(Engine::SceneObject& root,
                                                     const std::vector<int32_t>& path) {
    if (path.empty())
        return nullptr;
    // Must come before the descent, which would take the -1 for a child index.
    if (IsRootPath(path))
        return &root;
    return &Descend(root, path, path.size()).Object();
}

void TransformHelper::RestoreHierarchy(Engine::SceneObject& root, Engine::SceneObject& child,
                                       const std::vector<int32_t>& path) {
    if (path.empty() || IsRootPath(path))
        return;
    // Leaves out the last index: [2, 0] stops at child 2, and a one-index path gives the root
    // itself. Since the child goes in last, siblings have to be restored in ascending order to get
    // their indices back.
    Engine::Transform& parent = Descend(root, path, path.size() - 1);
    child.GetTransform().SetParent(&parent, false);
    child.GetTransform().SetAsLastSibling();
}

}  // namespace Tolvar
