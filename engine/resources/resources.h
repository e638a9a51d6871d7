#pragma once
// The resource store: assets addressed by a path without extension ("Prefabs/Car",
// "Settings/settings") below one root folder, loaded by typed loaders and kept until
// UnloadAll(). "Models/road%Straight" addresses the part "Straight" inside the container
// "Models/road" (split at the last '%').
//
// A resource path maps to every file of that stem: "Settings/settings.yaml" and
// "Settings/settings.json" are both "Settings/settings"; the requested type picks which one is
// read (the first extension, in registration order, that has a loader for that type).
// Files named "<stem>.sprite.json" are sprite sidecars, not resources of their own.
//
// Loaders: Resources::RegisterLoader<T>({".ext", ...}, load, loadParts). `load` turns one file
// into the main asset; the optional `loadParts` returns every named part the file holds (meshes
// of a .glb, sprites of a sheet). When only `loadParts` is given, the main asset is the first
// part. Loaders may call Resources::Load for assets they depend on (a sprite loads its texture).
// Built-in loaders (TextAsset, Texture, Sprite, Mesh) are registered on first use of the store.
//
// Everything runs on the main thread; the store is not thread-safe.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/asset.h"
#include "engine/resources/resource_error.h"

namespace Engine {

// What a loader is given: where the file is and its whole content.
struct ResourceFile {
    std::string resourcePath;  // "Models/road" (no extension, no part)
    std::string filePath;      // the file on disk, used in error messages
    std::string extension;     // lower case with the dot: ".glb"
    std::span<const uint8_t> bytes;

    std::string_view Text() const { return {reinterpret_cast<const char*>(bytes.data()), bytes.size()}; }
    // The file "<stem><suffix>" next to this one, if it exists (sidecars such as ".sprite.json").
    std::string SiblingPath(std::string_view suffix) const;
};

using ResourceLoadFn = std::function<std::unique_ptr<Asset>(const ResourceFile&)>;
using ResourcePartsFn = std::function<std::vector<std::unique_ptr<Asset>>(const ResourceFile&)>;

// One part of a container, as LoadParts reports it.
struct ResourcePart {
    Asset* asset = nullptr;
    std::type_index type = typeid(void);
    std::string typeName;  // the name given at registration ("Mesh", "Sprite", "Material")
};

class Resources {
public:
    // The folder holding the resource tree. Changing it unloads everything. Until it is set,
    // the environment variable TOLVAR_RESOURCE_ROOT gives it.
    static void SetRoot(const std::string& folder);
    static const std::string& Root();
    // Re-reads the folder tree (after files were added or removed at run time).
    static void Rescan();

    // Registers (or replaces) the loader of type T for these extensions (".png", with the dot).
    template <class T>
    static void RegisterLoader(std::initializer_list<std::string_view> extensions, ResourceLoadFn load,
                               ResourcePartsFn loadParts = {}, std::string typeName = {}) {
        RegisterLoader(typeid(T), typeName.empty() ? DefaultTypeName(typeid(T)) : std::move(typeName),
                       std::vector<std::string>(extensions.begin(), extensions.end()), std::move(load),
                       std::move(loadParts));
    }
    static void RegisterLoader(std::type_index type, std::string typeName,
                               std::vector<std::string> extensions, ResourceLoadFn load,
                               ResourcePartsFn loadParts = {});
    static bool HasLoader(std::type_index type, std::string_view extension);
    // Marks a type whose absence is a content fault (a model, a material, a sound): a Load of it
    // that finds no file or no such part logs a warning naming the path, once per path. Other
    // types stay quiet, since callers probe for them (an optional text, a sidecar).
    static void WarnWhenMissing(std::type_index type);

    // The asset at `path` ("a/b" or "a/b%part") as type T; nullptr when there is no such file,
    // no loader of T for it, or no such part. Throws ResourceError for a malformed file.
    template <class T>
    static T* Load(std::string_view path) {
        return dynamic_cast<T*>(Load(path, typeid(T)));
    }
    static Asset* Load(std::string_view path, std::type_index type);

    // Every asset of type T in `folder` and all its subfolders, sorted by resource path
    // ("" is the whole tree); a container gives all its parts of type T, in file order (every
    // sprite of a sheet, every mesh of a .glb). Files without a loader for T are skipped.
    template <class T>
    static std::vector<T*> LoadAll(std::string_view folder) {
        std::vector<T*> out;
        for (Asset* a : LoadAll(folder, typeid(T)))
            if (T* t = dynamic_cast<T*>(a))
                out.push_back(t);
        return out;
    }
    static std::vector<Asset*> LoadAll(std::string_view folder, std::type_index type);

    // Every part of every type that the container's files hold (for indexing by name and class).
    static std::vector<ResourcePart> LoadParts(std::string_view containerPath);

    // Resource paths in `folder` and its subfolders, sorted; each stem once.
    static std::vector<std::string> ListFolder(std::string_view folder);
    // True when some file has this stem (the part of a "%" path is not checked).
    static bool Exists(std::string_view path);

    // Drops every loaded asset (pointers handed out become invalid). Loaders stay.
    static void UnloadAll();
    // Back to the initial state: no root, no assets, only the built-in loaders.
    static void Reset();

    static std::string DefaultTypeName(std::type_index type);
};

// The built-in loaders; Resources registers them itself, exposed for tests and tools.
void RegisterBuiltinResourceLoaders();

}  // namespace Engine
