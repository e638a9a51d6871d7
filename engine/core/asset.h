#pragma once
// Base of everything the resource store loads: meshes, textures, sprites, materials, clips,
// data assets, templates. An asset knows its name and the resource path it came from.
//
// Residency: the renderer and physics keep copies derived from assets (GPU buffers and textures,
// collision trees). Unpinned copies may be freed when unused for a while and made again on the
// next use; a pinned asset keeps its copies until its last pin is released, and the renderer
// makes its copy of a newly pinned mesh or texture before the next frame draws anything. Owners
// that hold descriptions for the whole run (the data catalogue) pin what those descriptions draw
// and collide with, so nothing is uploaded or rebuilt mid-play. Every Pin needs one Unpin;
// copying an asset copies no pins. Caches hear of every destroyed asset through release
// listeners, so a new asset at a freed address never meets an old copy.
#include <cstdint>
#include <string>

namespace Engine {

class Asset {
public:
    Asset() = default;
    Asset(const Asset& other) : name(other.name), path(other.path) {}
    Asset& operator=(const Asset& other) {
        name = other.name;
        path = other.path;
        return *this;
    }
    virtual ~Asset();

    const std::string& Name() const { return name; }
    void SetName(std::string value) { name = std::move(value); }
    const std::string& Path() const { return path; }
    void SetPath(std::string value) { path = std::move(value); }

    void Pin() const;
    void Unpin() const {
        if (pins > 0)
            --pins;
    }
    bool IsPinned() const { return pins > 0; }

    // Release listeners hear of every asset as it is destroyed (caches keyed by address drop
    // it); pin listeners of every asset as its first pin arrives. Up to a few of each; adding the
    // same pair twice is a no-op.
    using Listener = void (*)(const Asset& asset, void* context);
    static void AddReleaseListener(Listener listener, void* context);
    static void RemoveReleaseListener(Listener listener, void* context);
    static void AddPinListener(Listener listener, void* context);
    static void RemovePinListener(Listener listener, void* context);

private:
    std::string name;
    std::string path;
    mutable uint32_t pins = 0;
};

}  // namespace Engine
