#pragma once
// One car of the user's collection: its display name, the speed and clutch figures of the store,
// the meshes of each upgrade level and the tube's add-on blocks. A data asset under
// "Prefabs/Entities/Cars.Settings/Skins", loaded by the data catalogue in listing order (the
// position is the car index); its fields are CarSkinSettingsRecord's.
//   { "$type": "Tolvar.Application.Settings.CarSkinSettings", "skinName": "Pickup",
//     "wheels": [{"meshPath": "Models/car%Wheel"}, ...], "tubeAdditionBlocksPaths": ["", ...], ... }
// Read strictly and checked (CheckCarSkinSettings). Initialize() resolves every mesh and loads the
// add-on blocks: a path that names nothing is a DataError naming the file and the field.
#include <string_view>
#include <vector>

#include "framework/settings/data_asset.h"
#include "game/settings/car_skin_settings_record.h"

namespace Engine {
class Mesh;
}

namespace Tolvar {
class SerializedBlockData;
}

namespace Tolvar::Application::Settings {

class CarSkinSettings : public DataAssetOf<CarSkinSettings>, public CarSkinSettingsRecord {
public:
    struct SkinElement {
        Engine::Mesh* mesh = nullptr;
    };

    static constexpr auto Fields() { return CarSkinSettingsRecord::Fields(); }

    // Resolved by Initialize, one per stored element / path (nullptr for an empty path).
    std::vector<SkinElement> wheelElements;
    std::vector<SkinElement> bumpersFrontElements;
    std::vector<SkinElement> bumpersBackElements;
    std::vector<SkinElement> tubeElements;
    std::vector<SkinElement> rightGlassElements;
    std::vector<SkinElement> leftGlassElements;
    std::vector<SerializedBlockData*> tubeAdditionBlocks;

    int ReadJson(const nlohmann::json& document, JsonMode mode, std::string_view source) override;
    void Validate(std::string_view source) const;
    // Once per asset at start; again only after a re-read.
    void Initialize();
    bool IsInitialized() const { return initialized; }

    // The add-on block of a tube level, or nullptr (no path, or a level outside the list).
    SerializedBlockData* GetTubeAdditionBlock(int tubeLevel) const;

private:
    bool initialized = false;
};

}  // namespace Tolvar::Application::Settings
