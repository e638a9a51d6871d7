/*
 * Turns JSON text into a typed asset by way of a registry that maps class names to factories.
 * Registration fills the map, the loader passes file text to Load, and Load picks the factory
 * named by "$type" and fills the new object, so a class must be registered before its files are
 * read.
 */
#include "framework/settings/data_asset.h"

#include <map>

#include "engine/resources/resource_error.h"
#include "engine/resources/resources.h"

namespace Tolvar {

namespace {
struct Registry {
    // The transparent comparison lets Find look up a string_view without building a string.
    std::map<std::string, std::function<std::unique_ptr<DataAsset>()>, std::less<>> byName;
};
Registry& R() {
    static Registry registry;
    return registry;
}
}  // namespace

void DataAssets::Add(std::type_index, std::string fullName, std::function<std::unique_ptr<DataAsset>()> create) {
    // Copied here and moved on the next line, so the order matters. A later class takes over a
    // shared short name: Tolvar.Settings.Application.Application and
    // Tolvar.Application.Settings.Application both shorten to Application, which then finds
    // whichever was registered last.
    R().byName[Engine::ComponentKinds::ShortNameOf(fullName)] = create;
    R().byName[fullName] = std::move(create);
}

std::function<std::unique_ptr<DataAsset>()> DataAssets::Find(std::string_view name) {
    const auto it = R().byName.find(name);
    return it == R().byName.end() ? std::function<std::unique_ptr<DataAsset>()>{} : it->second;
}

std::unique_ptr<DataAsset> DataAssets::Load(std::string_view text, const std::string& fileName) {
    nlohmann::json document;
    try {
        document = Json::Parse(text, fileName);
    } catch (const DataError& error) {
        throw Engine::ResourceError(fileName, error.Detail());
    }
    if (!document.is_object()) return nullptr;
    const auto type = document.find("$type");
    if (type == document.end()) return nullptr;
    if (!type->is_string()) throw Engine::ResourceError(fileName, "field '$type': expects a class name");
    const auto create = Find(type->get<std::string>());
    if (!create) throw Engine::ResourceError(fileName, "field '$type': no data asset class " + type->dump());
    std::unique_ptr<DataAsset> asset = create();
    try {
        asset->ReadJson(document, JsonMode::Strict, fileName);
    } catch (const DataError& error) {
        throw Engine::ResourceError(fileName, error.Detail());
    }
    // Runs only after every field was read; a failed read throws first and the asset is destroyed.
    asset->OnLoaded();
    return asset;
}

void DataAssets::RegisterLoader() {
    if (Engine::Resources::HasLoader(typeid(DataAsset), ".json")) return;
    Engine::Resources::RegisterLoader<DataAsset>(
        {".json"},
        [](const Engine::ResourceFile& file) -> std::unique_ptr<Engine::Asset> {
            auto asset = Load(file.Text(), file.filePath);
            return asset;
        },
        {}, "DataAsset");
}

// Forgets the classes but not the resource loader, so classes must be registered again before the
// next Load.
void DataAssets::ResetForTests() { R().byName.clear(); }

}  // namespace Tolvar
