#pragma once
// The catalogue of content: every block description in named data sets, the level sets, and the
// current level (the ordered block list the track generator lays).
//
// Loaded once at start-up, in a fixed order; each set is its folder's descriptions sorted by
// resource path, so positions (car indexes are stored) never move between runs. Every block a
// level or part names must be in a data set and carry a BlockInfo, its cargo must be in the cargo
// set and its scheme must exist: otherwise start-up fails naming the level file and the field.
//
// At every reset the level for the user's number is chosen and its working list prepared
// (placeholders replaced by the next scenario block, a scenario block not offered removed); a
// launch splices a launch part in after the start block, an accepted scenario replaces the rest
// of the level. Remote level overrides are checked whole before they change anything: a bad one
// is logged naming the override and the field, and the level keeps its blocks.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "framework/director/init_once.h"
#include "game/generation/level_data.h"

namespace Tolvar {
class SerializedBlockData;
}

namespace Tolvar::Application::Settings {
class CarSkinSettings;
}

namespace Tolvar::Application::Managers {

class DataManager {
public:
    static constexpr const char* levelsTypeStorageKey = "levels.type";
    static constexpr const char* baseBlocksPathPattern = "Data/Blocks/Base/Block.";

    using BlockSet = std::vector<SerializedBlockData*>;
    using Data = std::map<std::string, BlockSet, std::less<>>;
    using LevelsData = std::map<std::string, std::vector<Generation::PartData*>, std::less<>>;

    struct SetFolder {
        const char* key;
        const char* folder;  // under "Data/"
    };
    // The data sets, in load order.
    static constexpr SetFolder dataSets[] = {
        {"blocks.start", "Blocks/Start"},
        {"blocks.finish", "Blocks/Finish"},
        {"blocks.base", "Blocks/Base"},
        {"blocks.scenarios", "Blocks/Scenarios"},
        {"blocks.scenarios.base", "Blocks/Scenarios.Base"},
        {"blocks.scenarios.abstract", "Blocks/Scenarios.Abstract"},
        {"blocks.scenarios.finish", "Blocks/Scenarios.Finish"},
        {"trees", "Trees"},
        {"rocks", "Rocks"},
        {"ground", "Grounds"},
        {"cargo", "Cargos"},
        {"cars", "Cars"},
        {"bot.car", "BotsCars"},
        {"car.cabriolet", "Cabriolet"},
        {"car.police", "Police"},
        {"car.monster.bot", "MonsterTruckBot"},
        {"car.monster.player", "MonsterTruckPlayer"},
        {"tutorial", "Blocks/Tutorial"},
        {"cars.base", "CarsBase"},
        {"cars.store", "CarsStore"},
        {"luckybox", "LuckyBox"},
    };
    // The part sets ("levels" is "Levels/" + the levels type).
    static constexpr SetFolder partSets[] = {
        {"parts.launch", "Parts/Launch"},
        {"parts.bank", "Parts/Bank"},
        {"parts.monster", "Parts/Monster"},
    };

    static inline Data data;
    static inline LevelsData levels;
    static inline std::vector<SerializedBlockData*> scenariosDataPool;
    static inline Generation::LevelData* currentLevelData = nullptr;
    static inline bool isLevelsUpdateRequired = false;
    // Every car of the collection, in listing order (the position is the car index).
    static constexpr const char* carSkinSettingsFolder = "Prefabs/Entities/Cars.Settings/Skins";
    static inline std::vector<Settings::CarSkinSettings*> carSkinSettings;

    // Subscribes, loads the data sets, then the level sets.
    static void Initialize();
    // Only before the application has started (the descriptions are built once).
    static void LoadData();
    // Blocks of one description laid at once at most, for sizing the masked pools at load.
    static constexpr int presizedBlockCopies = 4;
    // Before the start, or while remote parameters asked for it; clears isLevelsUpdateRequired.
    static void LoadLevels();
    // Applies the tuning record's levelsRemoteData to the freshly loaded levels.
    static void UpdateLevels();
    // Loads and initialises every CarSkinSettings asset of carSkinSettingsFolder.
    static void LoadCarSkinSettings();

    // The set under `key`; an unknown key fails naming it.
    static const BlockSet& GetData(std::string_view key);
    static SerializedBlockData* GetRandomData(std::string_view key);
    // The element at index modulo the set's size.
    static SerializedBlockData* GetCarData(int index);
    static SerializedBlockData* GetBaseCarData(int index);
    static SerializedBlockData* GetStoreCarData(int index);
    static SerializedBlockData* GetCurrentCarData();
    static SerializedBlockData* GetNextCarData();
    static const BlockSet& GetCarsData() { return GetData("cars"); }
    static SerializedBlockData* GetRandomCarData() { return GetRandomData("bot.car"); }
    static SerializedBlockData* GetCabriolet() { return GetRandomData("car.cabriolet"); }
    static SerializedBlockData* GetPoliceCar() { return GetRandomData("car.police"); }
    static SerializedBlockData* GetMonsterPlayerData() { return GetRandomData("car.monster.player"); }
    static SerializedBlockData* GetMonsterBotData() { return GetRandomData("car.monster.bot"); }
    static SerializedBlockData* GetLuckyBoxData() { return GetRandomData("luckybox"); }
    static const BlockSet& GetCargosData() { return GetData("cargo"); }
    static const std::vector<Generation::PartData*>& GetLevelsData();
    static Generation::LevelData* GetCurrentLevelData() { return currentLevelData; }
    static int GetLevelsType();
    // True when `block` is one of the set's descriptions.
    static bool IsInData(std::string_view key, const SerializedBlockData* block);

    // Refilled from "blocks.scenarios" whenever it is empty.
    static std::vector<SerializedBlockData*>& GetScenariosDataPool();
    static bool IsScenariosPoolEmpty() { return scenariosDataPool.empty(); }
    static SerializedBlockData* GetNextScenarioData();
    static const std::vector<Generation::PartData*>& GetCurrentScenarioLevels();

    static void OnApplicationStarted();
    static void OnPreReset();
    static void OnReset();
    static void OnLaunchStarted();
    static void OnScenarioAccepted();
    static void OnScenarioCancelled();
    static void OnRemoteParametersReceived(const std::string& parameters);

    static void ResetForTests();

private:
    static SerializedBlockData* AtModulo(std::string_view key, int index);
    static void LoadPartSet(const std::string& key, const std::string& folder, bool levelsSet);
    static void Resolve(Generation::PartData& part);
    static inline InitOnce once;
};

}  // namespace Tolvar::Application::Managers
