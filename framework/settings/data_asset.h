#pragma once
// Data assets: records stored as JSON resources and loaded through Engine::Resources. A file
// names its class in the member "$type" (full "Tolvar.Settings.Application.Application" or
// short "Application") and holds the record's fields beside it:
//   { "$type": "Tolvar.Application.Settings.Application", "playerSpeedFactor": 1.2, ... }
// Files are read strictly: malformed JSON, an unknown class, a member without a field or a
// member of the wrong type is a ResourceError naming the file and the field. JSON files without
// "$type" are not data assets (the loader gives nothing for them).
//
// A class joins by deriving from DataAssetOf<Self, Base> (Base a data asset class or
// DataAsset), declaring Fields() (fields.h), and calling DataAssets::Register<Self>() at start-up.
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <typeindex>

#include "engine/core/asset.h"
#include "engine/core/kind.h"
#include "framework/helpers/json.h"

namespace Tolvar {

class DataAsset : public Engine::Asset {
public:
    // Reads the members of `document` into this asset's fields; returns the problems met.
    virtual int ReadJson(const nlohmann::json& document, JsonMode mode, std::string_view source) = 0;
    virtual nlohmann::json ToJson() const = 0;
    // Runs once the asset has been loaded from its file.
    virtual void OnLoaded() {}
};

template <class Self, class Base = DataAsset>
class DataAssetOf : public Base {
public:
    int ReadJson(const nlohmann::json& document, JsonMode mode, std::string_view source) override {
        return Json::Apply(document, static_cast<Self&>(*this), source, mode);
    }
    nlohmann::json ToJson() const override { return JsonDetail::Write(static_cast<const Self&>(*this)); }
};

class DataAssets {
public:
    // Registers T under its full name (C++ name with "::" -> ".", or `fullName`) and short name.
    template <class T>
    static void Register(std::string_view fullName = {}) {
        Add(typeid(T), fullName.empty() ? Engine::ComponentKinds::FullNameOf(typeid(T)) : std::string(fullName),
            [] { return std::unique_ptr<DataAsset>(new T()); });
    }
    // By full or short name; an empty function when no class has that name.
    static std::function<std::unique_ptr<DataAsset>()> Find(std::string_view name);

    // The DataAsset loader for ".json" files (idempotent per resource store configuration).
    static void RegisterLoader();
    // Parses a data asset file; nullptr when the JSON has no "$type". Throws ResourceError.
    static std::unique_ptr<DataAsset> Load(std::string_view text, const std::string& fileName);

    static void ResetForTests();

private:
    static void Add(std::type_index type, std::string fullName, std::function<std::unique_ptr<DataAsset>()> create);
};

}  // namespace Tolvar
