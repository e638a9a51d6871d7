/*
 * Turns the JSON text of a block into a description whose stored values can be written onto live
 * components. This takes two steps. FromJson parses and checks the text, fills the element lists
 * and resolves the mesh and material paths. Initialize then finds the component kinds, builds
 * their serializers, combines the static meshes and sorts the elements. Deserialize depends on the
 * second step, because a record's serializer is null until then. Data that fails a check ends in a
 * DataError naming file and field, while a mesh or material that is not found gives a warning and
 * leaves a null pointer.
 */
#include "framework/serialization/serialized_block_data.h"

#include <stdexcept>

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/render/material.h"
#include "engine/resources/resources.h"
#include "engine/resources/text_asset.h"
#include "framework/helpers/data_error.h"
#include "framework/serialization/block_data_checks.h"
#include "framework/serialization/components_mask.h"
#include "framework/serialization/serialization_config.h"
#include "framework/serialization/serializers_manager.h"

namespace Tolvar {

// Sets kind and serializer from the three stored strings. The names and the JSON text are checked
// before the factory runs, so a record that fails those checks gets no new serializer. Running it
// again on a good record replaces the serializer with a fresh one.
void ComponentData::Initialize(const std::string& file, const std::string& field) {
    // A component is found by its short name but written by the serializer of its full name's
    // kind; names that disagree would have that serializer cast the wrong component.
    kind = SerializationConfigManager::FindKind(fullComponentName);
    if (!kind)
        throw DataError(file, field + ".fullComponentName",
                        "component kind " + fullComponentName + " not found");
    if (kind->name != componentName)
        throw DataError(file, field + ".componentName",
                        "component " + componentName + " does not match its fullComponentName " +
                            fullComponentName + " (kind " + kind->name + ")");
    SerializersManager::Factory factory;
    // The lookup's own error knows nothing of the block, so it is rethrown with the file, the
    // field and the component name added.
    try {
        factory = SerializersManager::GetSerializerType(*kind);
    } catch (const std::exception& e) {
        throw DataError(file, field, std::string(e.what()) + " (component " + componentName + ")");
    }
    nlohmann::json values;
    // A parse error is swallowed on purpose of the next check: values then stays null, which is
    // not an object, so broken text and valid text such as [1,2] end in the same error naming this
    // component.
    try {
        values = Json::Parse(serializedJson, file);
    } catch (const DataError&) {
    }
    if (!values.is_object()) {
        serializer.reset();
        throw DataError(file, field + ".serializedJson",
                        "the stored values of " + componentName + " are not a JSON object");
    }
    // FromJson's number check sees serializedJson as one string, so the numbers inside that string
    // are first checked here, before the serializer reads them.
    BlockDataChecks::CheckNumbers(file, field + ".serializedJson", values);
    serializer = factory();
    serializer->ReadJson(values, file + " (" + componentName + ")");
    serializer->Load();
}

// Needs a successful Initialize first. Although const, it writes root into the serializer, which
// copies of this record share, so two calls through the same serializer must not overlap. The root
// has to be set before the values are written.
void ComponentData::Deserialize(Engine::Component& component, Engine::SceneObject* root) const {
    serializer->root = root;
    serializer->Deserialize(component);
}

void MaskElementData::Initialize(const std::string& file, const std::string& field) {
    for (size_t c = 0; c < componentsInfo.size(); ++c) {
        ComponentData& data = componentsInfo[c];
        const std::string where = field + ".componentsInfo[" + std::to_string(c) + "]";
        // Must come before the mask test, which dereferences the kind set here.
        data.Initialize(file, where);
        // Values for a kind the element's object does not carry could never be written.
        bool contained = false;
        // The mask string is parsed inside the loop, so a bad mask is reported against a component
        // record, and an element without records never has its mask parsed. The "not in the mask"
        // error is thrown outside this try and so is not wrapped a second time.
        try {
            contained = ComponentsMask(componentsMaskStr).IsContaining(*data.kind);
        } catch (const std::exception& e) {
            throw DataError(file, where, "component " + data.componentName + ": " + e.what());
        }
        if (!contained)
            throw DataError(file, where,
                            "component " + data.componentName + " is not in the element's componentsMaskStr");
    }
}

// Passes the growing field path down, so a failure deep inside reads like
// poolableElementsData[1].mainElementsValues[0].componentsInfo[3].
void PoolableElementData::Initialize(const std::string& file, const std::string& field) {
    for (size_t m = 0; m < mainElementsValues.size(); ++m)
        mainElementsValues[m].Initialize(file, field + ".mainElementsValues[" + std::to_string(m) + "]");
}

// Tells Sort whether e1 must move behind e2. The longer path goes later: {0,2} against {5} gives 2
// > 1, so they swap. At equal length just the last index counts: {1,4} against {3,2} swaps because
// 4 > 2, whatever the parents are. Ties return false, which lets Sort come to an end. An empty
// path on either side also returns false, so this is not an ordering fit for std::sort.
bool SerializedBlockData::IsReplaceNeeded(const ElementDataBase& e1, const ElementDataBase& e2) {
    const auto& p1 = e1.pathToRootTransform;
    const auto& p2 = e2.pathToRootTransform;
    if (p1.empty() || p2.empty())
        return false;
    if (p1.size() != p2.size())
        return p1.size() > p2.size();
    return p1.back() > p2.back();
}

void SerializedBlockData::Initialize() {
    // Before sorting, so that the indices in messages are the file's.
    const std::string& source = Source();
    UnknownFieldsReport unknownFields(source);  // one warning for the whole file
    for (size_t i = 0; i < maskElementsData.size(); ++i)
        maskElementsData[i]->Initialize(source, "maskElementsData[" + std::to_string(i) + "]");
    for (size_t i = 0; i < poolableElementsData.size(); ++i)
        poolableElementsData[i]->Initialize(source, "poolableElementsData[" + std::to_string(i) + "]");
    InitializeCombinedMesh();
    InitializeElementsList();
}

// An entry whose mesh is null is still handed to CombineMeshes. With no entries at all a mesh is
// created and pinned all the same.
void SerializedBlockData::InitializeCombinedMesh() {
    std::vector<Engine::Mesh::CombineInstance> list;
    list.reserve(meshesToCombine.size());
    for (const auto& entry : meshesToCombine) list.push_back({entry.mesh, entry.matrix, -1});
    combinedStaticsMesh = std::make_unique<Engine::Mesh>();
    combinedStaticsMesh->SetName("combined " + Name());
    combinedStaticsMesh->CombineMeshes(list, true);
    // Every copy of the block draws it: resident for as long as the description lives.
    combinedStaticsMesh->Pin();
}

// elementsData holds plain pointers into objects owned by the two lists. Sorting those lists moves
// the shared pointers and not the elements, so the plain pointers stay valid. After adding or
// removing elements, run this again. Poolable elements are added first, and the sort is stable, so
// on a tie such as {0,1} and {3,1} the poolable one comes first.
void SerializedBlockData::InitializeElementsList() {
    elementsData.clear();
    for (auto& p : poolableElementsData) elementsData.push_back(p.get());
    for (auto& m : maskElementsData) elementsData.push_back(m.get());
    Sort(elementsData);
    Sort(maskElementsData);
    Sort(poolableElementsData);
}

namespace {

// The stored lists, read in one go; the description keeps its elements behind pointers.
struct StoredBlock {
    Engine::Vector4 size;
    std::vector<MaskElementData> maskElementsData;
    std::vector<PoolableElementData> poolableElementsData;
    std::string combinedStaticsMaterialPath;
    std::vector<SerializedBlockData::CombineInstanceSerialized> meshesToCombine;

    static constexpr auto Fields() {
        return std::tuple{MakeField("size", &StoredBlock::size),
                          MakeField("maskElementsData", &StoredBlock::maskElementsData),
                          MakeField("poolableElementsData", &StoredBlock::poolableElementsData),
                          MakeField("combinedStaticsMaterialPath", &StoredBlock::combinedStaticsMaterialPath),
                          MakeField("meshesToCombine", &StoredBlock::meshesToCombine)};
    }
};

// An empty fullComponentName counts as missing, since the check runs on the filled record and not
// on the JSON keys.
void RequireFullNames(const std::vector<MaskElementData>& elements, const std::string& file,
                      const std::string& list) {
    for (size_t i = 0; i < elements.size(); ++i)
        for (size_t c = 0; c < elements[i].componentsInfo.size(); ++c)
            if (elements[i].componentsInfo[c].fullComponentName.empty())
                throw DataError(file,
                                list + "[" + std::to_string(i) + "].componentsInfo[" + std::to_string(c) +
                                    "].fullComponentName",
                                "is missing");
}

}  // namespace

std::unique_ptr<SerializedBlockData> SerializedBlockData::FromJson(std::string_view text,
                                                                   const std::string& file) {
    const nlohmann::json j = Json::Parse(text, file);
    if (!j.is_object())
        throw DataError(file, "", "a block description must be a JSON object");
    if (!j.contains("maskElementsData"))
        throw DataError(file, "maskElementsData", "is missing");
    // Runs on the raw JSON, before Apply turns its numbers into the record's integer and float
    // fields.
    BlockDataChecks::CheckNumbers(file, "", j);
    StoredBlock stored;
    Json::Apply(j, stored, file, JsonMode::Lenient);
    BlockDataChecks::CheckIndexPaths(file, stored.maskElementsData, stored.poolableElementsData);
    RequireFullNames(stored.maskElementsData, file, "maskElementsData");
    for (size_t i = 0; i < stored.poolableElementsData.size(); ++i) {
        if (stored.poolableElementsData[i].typeName.empty())
            throw DataError(file, "poolableElementsData[" + std::to_string(i) + "].typeName", "is missing");
        RequireFullNames(stored.poolableElementsData[i].mainElementsValues, file,
                         "poolableElementsData[" + std::to_string(i) + "].mainElementsValues");
    }

    auto data = std::make_unique<SerializedBlockData>();
    data->file = file;
    data->size = stored.size;
    // From here on the elements are moved out of stored, so checks that read its lists belong
    // above this point.
    for (auto& m : stored.maskElementsData)
        data->maskElementsData.push_back(std::make_shared<MaskElementData>(std::move(m)));
    for (auto& p : stored.poolableElementsData)
        data->poolableElementsData.push_back(std::make_shared<PoolableElementData>(std::move(p)));
    data->combinedStaticsMaterialPath = stored.combinedStaticsMaterialPath;
    data->meshesToCombine = std::move(stored.meshesToCombine);
    // Asset references resolve now; a missing mesh or material leaves the entry empty.
    for (auto& c : data->meshesToCombine) {
        // An empty path is accepted silently as "no mesh"; a path that finds nothing is warned
        // about below.
        c.mesh = c.meshPath.empty() ? nullptr : Engine::Resources::Load<Engine::Mesh>(c.meshPath);
        if (!c.mesh && !c.meshPath.empty())
            Engine::Log::Warning(file, ": mesh ", c.meshPath, " not found");
    }
    if (!data->combinedStaticsMaterialPath.empty()) {
        data->combinedStaticsMaterial =
            Engine::Resources::Load<Engine::Material>(data->combinedStaticsMaterialPath);
        if (!data->combinedStaticsMaterial)
            Engine::Log::Warning(file, ": material ", data->combinedStaticsMaterialPath, " not found");
    }
    // Kinds, serializers, the combined mesh and elementsData are still unset here; Initialize
    // fills them.
    return data;
}

void SerializedBlockData::RegisterLoader() {
    // The store reports any failure as a ResourceError naming the file.
    Engine::Resources::RegisterLoader<SerializedBlockData>(
        {".json"},
        [](const Engine::ResourceFile& file) -> std::unique_ptr<Engine::Asset> {
            return FromJson(file.Text(), file.filePath);
        },
        {}, "SerializedBlockData");
}

}  // namespace Tolvar
