#pragma once
// Per-level overrides that arrive with the remote parameters (the tuning record's
// `levelsRemoteData`): put base block "Data/Blocks/Base/Block.<data>" at position `block` of
// level `level`, and optionally carry cargo `cargo` (an index into the cargo set; -1 keeps the
// level's own). The data catalogue checks every index before it changes anything.
#include <cstdint>
#include <tuple>
#include <vector>

#include "framework/helpers/fields.h"

namespace Tolvar::Application::Settings {

struct LevelRemoteBlockData {
    int32_t block = 0;  // position in the level's block list
    int32_t data = 0;   // number of the base block to put there

    int32_t GetBlock() const { return block; }
    int32_t GetData() const { return data; }
    static constexpr auto Fields() {
        return std::tuple{MakeField("block", &LevelRemoteBlockData::block),
                          MakeField("data", &LevelRemoteBlockData::data)};
    }
};

struct LevelRemoteCargoData {
    int32_t cargo = -1;

    int32_t GetCargo() const { return cargo; }
    static constexpr auto Fields() { return std::tuple{MakeField("cargo", &LevelRemoteCargoData::cargo)}; }
};

struct LevelRemoteData {
    int32_t level = 0;  // index into the level list
    std::vector<LevelRemoteBlockData> blocksData;
    LevelRemoteCargoData cargoData;

    int32_t GetLevel() const { return level; }
    const std::vector<LevelRemoteBlockData>& GetBlocksData() const { return blocksData; }
    const LevelRemoteCargoData& GetCargoData() const { return cargoData; }
    static constexpr auto Fields() {
        return std::tuple{MakeField("level", &LevelRemoteData::level),
                          MakeField("blocksData", &LevelRemoteData::blocksData),
                          MakeField("cargoData", &LevelRemoteData::cargoData)};
    }
};

struct LevelsRemoteData {
    std::vector<LevelRemoteData> data;
    static constexpr auto Fields() { return std::tuple{MakeField("data", &LevelsRemoteData::data)}; }
};

}  // namespace Tolvar::Application::Settings
