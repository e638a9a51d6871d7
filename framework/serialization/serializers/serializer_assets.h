#pragma once
// Shared steps of the serializers: loading a referenced asset and naming the object.
#include <string>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/resources/resources.h"

namespace Tolvar {

// The asset at `path`, or nullptr for an empty or unresolvable path (logged).
template <class T>
T* LoadAsset(const std::string& path) {
    if (path.empty())
        return nullptr;
    T* asset = Engine::Resources::Load<T>(path);
    if (!asset)
        Engine::Log::Warning("Asset ", path, " not found");
    return asset;
}

// An asset a block description draws or collides with: loaded and pinned, so its GPU copy and
// collision tree stay for as long as the description holds it (the catalogue, for the run) and a
// block from its pool never uploads or rebuilds. Each pin is released by ReleasePinned in Unload.
template <class T>
T* LoadPinned(const std::string& path) {
    T* asset = LoadAsset<T>(path);
    if (asset)
        asset->Pin();
    return asset;
}
template <class T>
void ReleasePinned(T*& asset) {
    if (asset)
        asset->Unpin();
    asset = nullptr;
}

// Tag and name are written only when stored (an empty stored value keeps the object's).
inline void ApplyTagAndName(Engine::SceneObject& o, const std::string& tag, const std::string& name) {
    if (!tag.empty())
        o.SetTag(tag);
    if (!name.empty())
        o.SetName(name);
}

}  // namespace Tolvar
