/*
 * Resolves a resource path to an asset, either directly or as a named part of a container. Load
 * splits the path; for a part, Index loads the container on first use and keeps a map of its
 * objects in the static map behind Loaded, which later calls reuse until ResetForTests clears it.
 */
#include "framework/managers/resources_manager.h"

#include <stdexcept>

namespace Tolvar::Serialization {

namespace {
std::map<std::string, std::map<std::string, Engine::Asset*>, std::less<>>& Loaded() {
    static std::map<std::string, std::map<std::string, Engine::Asset*>, std::less<>> loaded;
    return loaded;
}

const std::map<std::string, Engine::Asset*>& Index(std::string_view container) {
    auto& loaded = Loaded();
    if (const auto it = loaded.find(container); it != loaded.end()) return it->second;
    std::map<std::string, Engine::Asset*> objects;
    for (const Engine::ResourcePart& part : Engine::Resources::LoadParts(container)) {
        const std::string key = ResourcesManager::GetObjKey(*part.asset, part.type);
        // Throws before the container is stored in Loaded, so a failed container leaves no
        // half-filled index and the next request tries again.
        if (!objects.emplace(key, part.asset).second)
            throw std::invalid_argument("An item with the same key has already been added. Key: " + key + " (in " +
                                        std::string(container) + ")");
    }
    return loaded.emplace(std::string(container), std::move(objects)).first->second;
}
}  // namespace

std::string ResourcesManager::GetObjKey(const Engine::Asset& asset, std::type_index type) {
    return asset.Name() + "_" + ClassName(type);
}

Engine::Asset* ResourcesManager::Load(std::string_view path, std::type_index type) {
    if (path.empty()) return nullptr;
    // Splits at the last separator: "a%b%c" asks for part "c" of container "a%b".
    const size_t separator = path.rfind(subAssetSeparator);
    if (separator == std::string_view::npos) return Engine::Resources::Load(path, type);
    const std::string_view container = path.substr(0, separator);
    const auto& objects = Index(container);
    // Has to be built just as GetObjKey builds it. The class name is part of the key, so asking
    // for a base class of the part does not find it.
    const std::string key = std::string(path.substr(separator + 1)) + "_" + ClassName(type);
    const auto it = objects.find(key);
    if (it == objects.end())
        throw std::out_of_range("The given key '" + key + "' was not present in the objects of " +
                                std::string(container) + ".");
    return it->second;
}

const std::map<std::string, std::map<std::string, Engine::Asset*>, std::less<>>& ResourcesManager::LoadedObjects() {
    return Loaded();
}

void ResourcesManager::ResetForTests() { Loaded().clear(); }

}  // namespace Tolvar::Serialization
