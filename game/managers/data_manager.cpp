/*
 * Loads the block descriptions, levels, parts and car skins, and assembles the block list of the
 * level being driven. At start-up the description sets come first, because loading a level or part
 * turns its stored paths into pointers to them. A reset then picks the level and settles its
 * scenario block; a launch and an accepted scenario rewrite the list later, each followed by
 * SetData and CalculateDistance so that the length matches the blocks. Remote parameters just
 * raise a flag, and the next pre-reset reloads the levels and lays the overrides over them.
 */
#include "game/managers/data_manager.h"

#include <stdexcept>
#include <typeindex>
#include <unordered_map>

#include "engine/core/kind.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/resources/resources.h"
#include "engine/resources/text_asset.h"
#include "framework/director/director.h"
#include "framework/helpers/data_error.h"
#include "framework/managers/storage_manager.h"
#include "framework/serialization/masked_pool.h"
#include "framework/serialization/serialized_block_data.h"
#include "game/events/events.h"
#include "game/generation/block_info.h"
#include "game/managers/levels_manager.h"
#include "game/managers/revive_manager.h"
#include "game/managers/scenarios_manager.h"
#include "game/managers/schemes_manager.h"
#include "game/managers/settings_manager.h"
#include "game/managers/skin_manager.h"
#include "game/settings/car_skin_settings.h"

namespace Tolvar::Application::Managers {

using Generation::BlockList;
using Generation::LevelData;
using Generation::PartData;

namespace {

[[noreturn]] void FailWhileRunning() {
    throw std::logic_error(
        "Please do not load data while the application is running. Make sure you use the methods correctly.");
}

// Tells whether a component makes a block fit to be laid on the track. Types are compared exactly,
// so a class derived from a marker counts only if it is listed itself. A name with no registered
// kind is no marker.
bool IsMarker(const ComponentData& c) {
    const Engine::ComponentKind* kind = Engine::ComponentKinds::Find(c.fullComponentName);
    if (!kind)
        return false;
    static const std::type_index markers[] = {
        typeid(Generation::BlockInfo), typeid(Generation::RotaryBlockInfo),
        typeid(Generation::FinishBlockInfo), typeid(Generation::ScenarioBlockInfo)};
    for (const std::type_index& m : markers)
        if (kind->type == m)
            return true;
    return false;
}

// A marker can sit directly on a mask element or among the main element values of a poolable one.
// Both places are searched, and one hit is enough for Resolve and UpdateLevels to accept the
// block.
bool HasBlockInfo(const SerializedBlockData& block) {
    for (const auto& m : block.maskElementsData)
        for (const ComponentData& c : m->componentsInfo)
            if (IsMarker(c))
                return true;
    for (const auto& p : block.poolableElementsData)
        for (const MaskElementData& m : p->mainElementsValues)
            for (const ComponentData& c : m.componentsInfo)
                if (IsMarker(c))
                    return true;
    return false;
}

// Every description of every data set by resource path.
std::unordered_map<std::string, SerializedBlockData*> ByPath() {
    std::unordered_map<std::string, SerializedBlockData*> out;
    // emplace keeps the first entry for a path, so meeting the same path again in another set
    // changes nothing.
    for (const auto& [key, set] : DataManager::data)
        for (SerializedBlockData* d : set) out.emplace(d->Path(), d);
    return out;
}

template <class T>
T* RandomOf(const std::vector<T*>& items) {
    // Null stands for an empty list: GetRandomData turns it into an exception, OnScenarioAccepted
    // into a refusal. The index relies on Range leaving out its upper end.
    return items.empty()
               ? nullptr
               : items[static_cast<size_t>(Engine::Random::Range(0, static_cast<int>(items.size())))];
}

}  // namespace

void DataManager::Initialize() {
    once.Run([] {
        Events::Reset += &OnReset;
        Events::PreReset += &OnPreReset;
        Events::ApplicationStarted += &OnApplicationStarted;
        Events::LaunchStarted += &OnLaunchStarted;
        Events::ScenarioAccepted += &OnScenarioAccepted;
        Events::ScenarioCancelled += &OnScenarioCancelled;
        Events::RemoteParametersReceived += &OnRemoteParametersReceived;
        // The order matters: LoadLevels resolves its paths against the sets filled here, and
        // LoadCarSkinSettings compares its count with the cars set.
        LoadData();
        LoadLevels();
        LoadCarSkinSettings();
    });
}

void DataManager::LoadData() {
    if (Directors::Director::IsApplicationStarted())
        FailWhileRunning();
    data.clear();
    for (const SetFolder& set : dataSets) {
        // Indexing creates the entry even when the folder yields nothing, so GetData gives an
        // empty list for a declared set and throws for an undeclared key.
        BlockSet& list = data[set.key];
        for (SerializedBlockData* d :
             Engine::Resources::LoadAll<SerializedBlockData>(std::string("Data/") + set.folder))
            list.push_back(d);
    }
    // The masked pools sized for what the descriptions hold, so no block laid in play grows one.
    std::vector<const SerializedBlockData*> all;
    for (const auto& [key, list] : data) all.insert(all.end(), list.begin(), list.end());
    MaskedPoolsManager::Presize(all, presizedBlockCopies);
}

void DataManager::LoadCarSkinSettings() {
    DataAssets::RegisterLoader();
    DataAssets::Register<Settings::CarSkinSettings>();
    carSkinSettings.clear();
    for (DataAsset* asset : Engine::Resources::LoadAll<DataAsset>(carSkinSettingsFolder)) {
        auto* skin = dynamic_cast<Settings::CarSkinSettings*>(asset);
        if (!skin)
            throw DataError(asset->Path(), "$type",
                            "the skins folder holds car skins (Tolvar.Application.Settings.CarSkinSettings)");
        if (!skin->IsInitialized())
            skin->Initialize();
        carSkinSettings.push_back(skin);
    }
    const auto cars = data.find("cars");
    // A differing count is a warning and start-up goes on; an empty skin collection is not
    // compared at all.
    if (cars != data.end() && !carSkinSettings.empty() && cars->second.size() != carSkinSettings.size())
        Engine::Log::Warning("The collection has ", carSkinSettings.size(), " car skins but Data/Cars ",
                             cars->second.size(), " cars: car indexes pair them by position");
}

void DataManager::LoadLevels() {
    // Once the game runs, a reload passes only while the flag raised by OnRemoteParametersReceived
    // is up.
    if (Directors::Director::IsApplicationStarted() && !isLevelsUpdateRequired)
        FailWhileRunning();
    levels.clear();
    // The folder follows the stored levels type: type 2 loads Levels/2.
    LoadPartSet("levels", "Levels/" + std::to_string(GetLevelsType()), true);
    for (const SetFolder& set : partSets) LoadPartSet(set.key, set.folder, false);
    // Lowered last: if a set throws, the flag stays up and the reload is still due.
    isLevelsUpdateRequired = false;
}

void DataManager::LoadPartSet(const std::string& key, const std::string& folder, bool levelsSet) {
    auto& list = levels[key];
    for (DataAsset* asset : Engine::Resources::LoadAll<DataAsset>(folder)) {
        auto* part = dynamic_cast<PartData*>(asset);
        // With the type settled here, UpdateLevels and OnReset can use an unchecked static_cast to
        // LevelData.
        if (!part || (levelsSet && !dynamic_cast<LevelData*>(asset)))
            throw DataError(asset->Path(), "$type",
                            levelsSet ? "a level set holds levels (Tolvar.Application.Generation.LevelData)"
                                      : "a part set holds parts (Tolvar.Application.Generation.PartData)");
        // A reload starts again from the stored lists (remote overrides changed them in memory).
        if (Directors::Director::IsApplicationStarted())
            if (const auto* text = Engine::Resources::Load<Engine::TextAsset>(asset->Path()))
                part->ReadJson(Json::Parse(text->Text(), asset->Path()), JsonMode::Strict, asset->Path());
        // Comes after the re-read, because Resolve works from the paths that the stored text
        // gives.
        Resolve(*part);
        list.push_back(part);
    }
    // An empty level set stops the load here, so OnReset can count on an element 0.
    if (levelsSet && list.empty())
        throw DataError(folder, "",
                        "no levels: the level set of levels type " + std::to_string(GetLevelsType()) +
                            " is empty (content/levels/" + std::to_string(GetLevelsType()) + "/)");
}

// Turns a part's stored paths into block pointers and checks them in the same pass, so a broken
// part fails at load, with its file and field named, and not in the middle of a drive. The old
// list is cleared first, so resolving a part twice does not double its blocks.
void DataManager::Resolve(PartData& part) {
    const auto byPath = ByPath();
    const std::string file = part.Path();
    part.data.clear();
    for (size_t i = 0; i < part.dataPaths.size(); ++i) {
        const std::string field = "data[" + std::to_string(i) + "]";
        const std::string& path = part.dataPaths[i];
        const auto it = byPath.find(path);
        if (it == byPath.end())
            throw DataError(file, field, path + " is in no data set (no such block description under Data/)");
        if (!HasBlockInfo(*it->second))
            throw DataError(file, field, path + " carries no BlockInfo, so the track cannot lay it");
        // OnReset swaps a placeholder for a real scenario block and needs at least one to draw
        // from.
        if (IsInData("blocks.scenarios.abstract", it->second) && GetData("blocks.scenarios").empty())
            throw DataError(file, field,
                            path + " is a scenario placeholder, but there are no scenario blocks");
        part.data.push_back(it->second);
    }
    if (part.data.empty())
        throw DataError(file, "data", "names no blocks");
    // A plain part may leave its scheme empty; OnScenarioAccepted then keeps the current one. A
    // level may not, as the test further down enforces.
    if (!part.scheme.empty() && !Engine::Resources::Exists(part.scheme))
        throw DataError(file, "scheme", "no colour scheme " + part.scheme);
    auto* level = dynamic_cast<LevelData*>(&part);
    if (!level)
        return;
    if (level->scheme.empty())
        throw DataError(file, "scheme", "every level names its colour scheme");
    // Cleared first, so a level without a cargo path does not keep the load of an earlier resolve.
    level->cargoData = nullptr;
    if (!level->cargoDataPath.empty()) {
        const auto it = byPath.find(level->cargoDataPath);
        if (it == byPath.end() || !IsInData("cargo", it->second))
            throw DataError(file, "cargoData",
                            level->cargoDataPath + " is not in the cargo set (Data/Cargos)");
        level->cargoData = it->second;
    }
}

// Lays the remote overrides over freshly loaded levels. An override is checked completely before
// its level is touched, and a DataError is caught inside the loop, so one bad entry is logged and
// dropped while the others still apply. Exceptions of other types are not caught here.
void DataManager::UpdateLevels() {
    const auto& remote = SettingsManager::settings().levelsRemoteData;
    const auto& list = GetLevelsData();
    const BlockSet& base = GetData("blocks.base");
    const BlockSet& cargo = GetData("cargo");
    for (size_t i = 0; i < remote.size(); ++i) {
        const Settings::LevelRemoteData& r = remote[i];
        const std::string where = "remote parameters: levelsRemoteData[" + std::to_string(i) + "]";
        try {
            if (r.GetLevel() < 0 || static_cast<size_t>(r.GetLevel()) >= list.size())
                throw DataError(where, "level",
                                std::to_string(r.GetLevel()) + " is outside the " +
                                    std::to_string(list.size()) + " levels of Levels/" +
                                    std::to_string(GetLevelsType()));
            auto* level = static_cast<LevelData*>(list[static_cast<size_t>(r.GetLevel())]);
            // A working copy: if a later change of the same override fails, the blocks already
            // exchanged are discarded with it.
            BlockList blocks = level->GetOriginalData();
            const auto& changes = r.GetBlocksData();
            for (size_t j = 0; j < changes.size(); ++j) {
                const std::string field = "blocksData[" + std::to_string(j) + "]";
                // In a level of 6 blocks the positions 1 to 4 pass: 4 + 1 = 5 is below 6, 5 + 1 =
                // 6 is not. The lower bound is tested first, so no negative number reaches the
                // cast.
                const int32_t at = changes[j].GetBlock();
                // The start and the finish stay: a level needs both to be driven.
                if (at < 1 || static_cast<size_t>(at) + 1 >= blocks.size())
                    throw DataError(where, field + ".block",
                                    std::to_string(at) + " is not a middle position of " + level->Path() +
                                        " (1 to " + std::to_string(static_cast<int>(blocks.size()) - 2) +
                                        ")");
                const std::string path = baseBlocksPathPattern + std::to_string(changes[j].GetData());
                SerializedBlockData* found = nullptr;
                for (SerializedBlockData* b : base)
                    if (b->Path() == path)
                        found = b;
                if (!found)
                    throw DataError(where, field + ".data", path + " is not a base block");
                if (!HasBlockInfo(*found))
                    throw DataError(where, field + ".data", path + " carries no BlockInfo");
                blocks[static_cast<size_t>(at)] = found;
            }
            // A negative number leaves the level's load alone; 0 to the set's size minus 1 picks
            // one.
            const int32_t c = r.GetCargoData().GetCargo();
            if (c >= 0 && static_cast<size_t>(c) >= cargo.size())
                throw DataError(
                    where, "cargoData.cargo",
                    std::to_string(c) + " is outside the " + std::to_string(cargo.size()) + " cargo loads");
            // Everything checked: now change the level.
            level->UpdateData(blocks);
            if (c >= 0)
                level->UpdateCargoData(cargo[static_cast<size_t>(c)]);
            level->CalculateDistance(true);
        } catch (const DataError& e) {
            Engine::Log::Error(e.what(), " (override ignored; the level keeps its blocks)");
        }
    }
}

const DataManager::BlockSet& DataManager::GetData(std::string_view key) {
    const auto it = data.find(key);
    if (it == data.end())
        throw std::out_of_range("No data set " + std::string(key));
    return it->second;
}

SerializedBlockData* DataManager::GetRandomData(std::string_view key) {
    SerializedBlockData* d = RandomOf(GetData(key));
    if (!d)
        throw std::out_of_range("The data set " + std::string(key) + " is empty");
    return d;
}

SerializedBlockData* DataManager::AtModulo(std::string_view key, int index) {
    const BlockSet& set = GetData(key);
    if (set.empty())
        throw std::out_of_range("The data set " + std::string(key) + " is empty");
    const int n = static_cast<int>(set.size());
    // The second modulo brings negative indexes into range. In a set of 5, index 7 gives 2, and
    // index -1 gives (-1 + 5) % 5 = 4.
    return set[static_cast<size_t>(((index % n) + n) % n)];
}

SerializedBlockData* DataManager::GetCarData(int index) {
    return AtModulo("cars", index);
}
SerializedBlockData* DataManager::GetBaseCarData(int index) {
    return AtModulo("cars.base", index);
}
SerializedBlockData* DataManager::GetStoreCarData(int index) {
    return AtModulo("cars.store", index);
}
SerializedBlockData* DataManager::GetCurrentCarData() {
    return GetCarData(SkinManager::currentCarDataIndex);
}
SerializedBlockData* DataManager::GetNextCarData() {
    return GetCarData(SkinManager::nextUnlockCarIndex);
}

// The static empty list keeps the returned reference valid when no level set has been loaded.
const std::vector<PartData*>& DataManager::GetLevelsData() {
    static const std::vector<PartData*> none;
    const auto it = levels.find("levels");
    return it == levels.end() ? none : it->second;
}

int DataManager::GetLevelsType() {
    return ::Tolvar::Managers::StorageManager::GetInt(::Tolvar::Managers::StorageKeys::levelsType);
}

// Compares pointers, not paths. An unknown key answers false where GetData would throw, so Resolve
// and OnReset can ask about a set that does not exist.
bool DataManager::IsInData(std::string_view key, const SerializedBlockData* block) {
    const auto it = data.find(key);
    if (it == data.end())
        return false;
    for (const SerializedBlockData* d : it->second)
        if (d == block)
            return true;
    return false;
}

// The pool is a copy of the set used as a queue. GetNextScenarioData reads the front without
// removing it, accepting or cancelling drops it, and an emptied pool is refilled here. With blocks
// A and B, A is offered until it is answered, then B, then A again.
std::vector<SerializedBlockData*>& DataManager::GetScenariosDataPool() {
    if (scenariosDataPool.empty())
        scenariosDataPool = GetData("blocks.scenarios");
    return scenariosDataPool;
}

SerializedBlockData* DataManager::GetNextScenarioData() {
    auto& pool = GetScenariosDataPool();
    if (pool.empty())
        throw std::out_of_range("The data set blocks.scenarios is empty");
    return pool.front();
}

// Throws for a type other than Monster or Bank, so a caller must test the type first. A part set
// that is not there comes back as an empty list created on the spot.
const std::vector<PartData*>& DataManager::GetCurrentScenarioLevels() {
    switch (ScenariosManager::currentScenarioType) {
        case ScenarioType::Monster:
            return levels["parts.monster"];
        case ScenarioType::Bank:
            return levels["parts.bank"];
        default:
            throw std::runtime_error("There is no data for unknown scenario type.");
    }
}

// Descriptions whose elementsData is already filled are left alone.
void DataManager::OnApplicationStarted() {
    for (const SetFolder& set : dataSets)
        for (SerializedBlockData* d : data[set.key])
            if (d->elementsData.empty())
                d->Initialize();
}

// The reload waits for this moment, so the level in play keeps its blocks until the next reset.
// LoadLevels must come first: it restores the stored lists that UpdateLevels then changes.
void DataManager::OnPreReset() {
    if (!isLevelsUpdateRequired)
        return;
    LoadLevels();
    UpdateLevels();
}

void DataManager::OnReset() {
    const auto& list = GetLevelsData();
    const int index = LevelsManager::currentLevelIndex;
    // A list with a single level also takes this branch, which keeps the n - 1 of the modulo below
    // from being zero.
    if (index <= 0 || list.size() < 2) {
        currentLevelData = static_cast<LevelData*>(list.at(0));
        currentLevelData->Prepare();
    } else if (!ReviveManager::isCurrentLevelRevived) {
        const size_t n = list.size();
        // Indexes past the end repeat from element 1, leaving out element 0. With 5 levels, index
        // 4 gives 3 % 4 + 1 = 4 and index 5 gives 4 % 4 + 1 = 1.
        currentLevelData = static_cast<LevelData*>(list[(static_cast<size_t>(index) - 1) % (n - 1) + 1]);
        currentLevelData->Prepare();
    }
    // On a revive the scenario block is not settled a second time, so the block list and the
    // scenario's show time are not changed below.
    if (ReviveManager::isCurrentLevelRevived)
        return;
    Engine::Log::Info("level ", index, ": ", currentLevelData->Path(), " (", currentLevelData->GetData().size(),
                      " blocks, ", static_cast<int>(currentLevelData->GetDistance()), " m)");
    BlockList work = currentLevelData->GetData();
    // Settles the first placeholder or scenario block and then leaves through the break, so later
    // ones are not looked at. Leaving also matters after the erase, when i no longer points at the
    // same block.
    for (size_t i = 0; i < work.size(); ++i) {
        const bool placeholder = IsInData("blocks.scenarios.abstract", work[i]);
        if (!placeholder && !IsInData("blocks.scenarios", work[i]))
            continue;
        if (placeholder) {
            work[i] = GetNextScenarioData();
            currentLevelData->SetData(work);
            currentLevelData->CalculateDistance(false);
        }
        // True both for a scenario block named by the level itself and for one that has just
        // replaced a placeholder.
        if (IsInData("blocks.scenarios", work[i])) {
            ScenariosManager::SetScenarioBlockIndex(static_cast<int32_t>(i));
            if (ScenariosManager::IsShouldGenerate()) {
                ScenariosManager::UpdateScenarioShowTime();
            } else {
                // The scenario is not to be generated, so its block is cut out and the level runs
                // on without it.
                work.erase(work.begin() + static_cast<std::ptrdiff_t>(i));
                currentLevelData->SetData(work);
                currentLevelData->CalculateDistance(false);
            }
        }
        break;
    }
}

// Lays the blocks of one randomly chosen launch part into the level from position 1 on, so the
// start block at 0 stays in place.
void DataManager::OnLaunchStarted() {
    if (!currentLevelData)
        return;
    const auto& parts = levels["parts.launch"];
    if (parts.empty()) {
        Engine::Log::Warning("A launch began, but there are no launch parts (Parts/Launch)");
        return;
    }
    BlockList list = currentLevelData->GetData();
    const PartData* part = RandomOf(parts);
    size_t index = 1;
    for (SerializedBlockData* block : part->GetData()) {
        // Middle blocks are overwritten, and once the last block is reached the rest is inserted
        // before it, so the finish stays last. With 4 level blocks and 3 launch blocks, positions
        // 1 and 2 are replaced and the third goes in at 3, which moves the finish to 4.
        if (index + 1 < list.size())
            list[index] = block;
        else
            list.insert(list.begin() + static_cast<std::ptrdiff_t>(index), block);
        ++index;
        if (ScenariosManager::IsShouldGenerate())
            ScenariosManager::currentScenarioBlockIndex += 1;
    }
    currentLevelData->SetData(std::move(list));
    currentLevelData->CalculateDistance(false);
}

void DataManager::OnScenarioAccepted() {
    // An acceptance the level cannot take (raised without its scenario block, or for a kind with
    // no parts) leaves the level as it is: cutting it at a missing block would drop the finish.
    const char* refusal = nullptr;
    const PartData* part = nullptr;
    // The tests build on one another: the level must exist before its blocks are counted, and the
    // type must be known before GetCurrentScenarioLevels, which would throw. The last test also
    // picks the part, so part is set whenever refusal stays null.
    if (!currentLevelData)
        refusal = "there is no current level";
    else if (ScenariosManager::currentScenarioBlockIndex < 0 ||
             static_cast<size_t>(ScenariosManager::currentScenarioBlockIndex) >=
                 currentLevelData->GetData().size())
        refusal = "the level has no scenario block";
    else if (ScenariosManager::currentScenarioType != ScenarioType::Bank &&
             ScenariosManager::currentScenarioType != ScenarioType::Monster)
        refusal = "no scenario type is on offer";
    else if (!(part = RandomOf(GetCurrentScenarioLevels())))
        refusal = "there are no parts for the accepted scenario";
    if (refusal) {
        Engine::Log::Warning("DataManager: ScenarioAccepted ignored: ", refusal);
        return;
    }
    // Dropped after the tests, so a refused acceptance leaves the offered block in the pool.
    auto& pool = GetScenariosDataPool();
    if (!pool.empty())
        pool.erase(pool.begin());
    BlockList list = currentLevelData->GetData();
    // What follows the scenario block gives way to the part's blocks. With the scenario at index 5
    // of 12 blocks, 0 to 5 stay and the part begins at 6.
    const size_t keep = static_cast<size_t>(ScenariosManager::currentScenarioBlockIndex) + 1;
    if (list.size() > keep)
        list.resize(keep);
    for (SerializedBlockData* block : part->GetData()) list.push_back(block);
    currentLevelData->SetData(std::move(list));
    currentLevelData->CalculateDistance(false);
    if (!part->GetScheme().empty())
        SchemesManager::SetCurrentScheme(part->GetScheme());
}

// A declined block counts as used too, so the next placeholder gets the one after it.
void DataManager::OnScenarioCancelled() {
    auto& pool = GetScenariosDataPool();
    if (!pool.empty())
        pool.erase(pool.begin());
}

// The text passed in is not read; UpdateLevels takes the overrides from the settings.
void DataManager::OnRemoteParametersReceived(const std::string&) {
    isLevelsUpdateRequired = true;
}

// Empties the loaded state but leaves `once` and the event subscriptions as they are, so handlers
// already connected stay connected.
void DataManager::ResetForTests() {
    data.clear();
    levels.clear();
    scenariosDataPool.clear();
    currentLevelData = nullptr;
    isLevelsUpdateRequired = false;
    carSkinSettings.clear();
}

}  // namespace Tolvar::Application::Managers
