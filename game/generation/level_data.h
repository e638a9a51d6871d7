#pragma once
// Levels and parts as data assets ("Levels/<type>/<NNN>", "Parts/<kind>/<name>"). A reference to
// another asset is stored as its resource path; the data catalogue resolves the block paths
// against its data sets when it loads the level sets (a path in no data set is an error there).
//
//   {"$type": "Tolvar.Application.Generation.LevelData",
//    "data": ["Data/Blocks/Start/Start", ...], "dataByFilePaths": [...same...],
//    "scheme": "Schemes/Game/meadow", "distance": 137.7,
//    "cargoData": "Data/Cargos/Crates", "cargoDataFilePath": "Data/Cargos/Crates"}
#include <string>
#include <tuple>
#include <vector>

#include "framework/settings/data_asset.h"

namespace Tolvar {
class SerializedBlockData;
}

namespace Tolvar::Application::Generation {

using BlockList = std::vector<SerializedBlockData*>;

class PartData : public DataAssetOf<PartData> {
public:
    // Stored.
    std::vector<std::string> dataPaths;        // "data": the blocks in track order
    std::vector<std::string> dataByFilePaths;  // the same paths, not consulted
    std::string scheme;                        // colour scheme path, empty for none

    static constexpr auto PartFieldSet() {
        return std::tuple{MakeField("data", &PartData::dataPaths),
                          MakeField("dataByFilePaths", &PartData::dataByFilePaths),
                          MakeField("scheme", &PartData::scheme)};
    }
    static constexpr auto Fields() { return PartFieldSet(); }

    // Resolved by the catalogue.
    BlockList data;

    virtual const BlockList& GetData() const { return data; }
    const std::string& GetScheme() const { return scheme; }
};

class LevelData : public DataAssetOf<LevelData, PartData> {
public:
    // Stored.
    float distance = 0;
    std::string cargoDataPath;  // "cargoData"
    std::string cargoDataFilePath;

    static constexpr auto Fields() {
        return std::tuple_cat(PartFieldSet(),
                              std::tuple{MakeField("distance", &LevelData::distance),
                                         MakeField("cargoData", &LevelData::cargoDataPath),
                                         MakeField("cargoDataFilePath", &LevelData::cargoDataFilePath)});
    }

    // Resolved by the catalogue; nullptr when the level names no cargo.
    SerializedBlockData* cargoData = nullptr;

    // While the application runs, the working copy of the block list; before, the stored list.
    const BlockList& GetData() const override;
    const BlockList& GetOriginalData() const { return data; }
    SerializedBlockData* GetCargoData() const { return cargoData; }
    float GetDistance() const { return currentDistance; }

    // currentDistance = distance and currentData = a copy of data, once the application has started.
    virtual void Prepare();
    virtual void SetData(BlockList list) { currentData = std::move(list); }
    // Changes the stored order for the rest of the run.
    virtual void UpdateData(BlockList list);
    virtual void UpdateCargoData(SerializedBlockData* block) { cargoData = block; }
    // currentDistance = the summed lengths of GetData(); also distance before the start or when forced.
    virtual void CalculateDistance(bool force);

private:
    BlockList currentData;
    float currentDistance = 0;
};

}  // namespace Tolvar::Application::Generation
