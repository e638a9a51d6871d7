#include "framework/serialization/serialized_block_data.h"

#include <stdexcept>

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/render/material.h"
#include "engine/resources/resources.h"
#include "engine/resources/text_asset.h"
#include "framework/helpers/data_error.h"
#include "framework/serialization/serializers_manager.h"

namespace Tolvar {

void ComponentData::Initialize(const std::string& context) {
    const Engine::ComponentKind* kind = Engine::ComponentKinds::Find(fullComponentName);
    if (!kind)
        throw std::runtime_error("Component kind " + fullComponentName + " not found (" + context + ")");
    SerializersManager::Factory factory;
    try {
        factory = SerializersManager::GetSerializerType(*kind);
    } catch (const std::exception& e) {
        throw std::runtime_error(std::string(e.what()) + " (" + context + ")");
    }
    nlohmann::json values;
    try {
        values = Json::Parse(serializedJson, context);
    } catch (const DataError&) {
    }
    if (!values.is_object()) {
        serializer.reset();
        throw DataError(context, componentName + ".serializedJson",
                        "the stored values are not a JSON object");
    }
    serializer = factory();
    serializer->ReadJson(values, context + " (" + componentName + ")");
    serializer->Load();
}

void ComponentData::Deserialize(Engine::Component& component, Engine::SceneObject* root) const {
    serializer->root = root;
    serializer->Deserialize(component);
}

void MaskElementData::Initialize(const std::string& context) {
    for (ComponentData& c : componentsInfo) c.Initialize(context);
}

void PoolableElementData::Initialize(const std::string& context) {
    for (MaskElementData& m : mainElementsValues) m.Initialize(context);
}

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
    const std::string context = Path().empty() ? Name() : Path();
    UnknownFieldsReport unknownFields(context);  // one warning for the whole file
    for (auto& m : maskElementsData) m->Initialize(context);
    for (auto& p : poolableElementsData) p->Initialize(context);
    InitializeCombinedMesh();
    InitializeElementsList();
}

void SerializedBlockData::InitializeCombinedMesh() {
    std::vector<Engine::Mesh::CombineInstance> list;
    list.reserve(meshesToCombine.size());
    for (const auto& entry : meshesToCombine) list.push_back({entry.mesh, entry.matrix, -1});
    combinedStaticsMesh = std::make_unique<Engine::Mesh>();
    combinedStaticsMesh->SetName("combined " + Name());
    combinedStaticsMesh->CombineMeshes(list, true);
}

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
    StoredBlock stored;
    Json::Apply(j, stored, file, JsonMode::Lenient);
    RequireFullNames(stored.maskElementsData, file, "maskElementsData");
    for (size_t i = 0; i < stored.poolableElementsData.size(); ++i) {
        if (stored.poolableElementsData[i].typeName.empty())
            throw DataError(file, "poolableElementsData[" + std::to_string(i) + "].typeName", "is missing");
        RequireFullNames(stored.poolableElementsData[i].mainElementsValues, file,
                         "poolableElementsData[" + std::to_string(i) + "].mainElementsValues");
    }

    auto data = std::make_unique<SerializedBlockData>();
    data->size = stored.size;
    for (auto& m : stored.maskElementsData)
        data->maskElementsData.push_back(std::make_shared<MaskElementData>(std::move(m)));
    for (auto& p : stored.poolableElementsData)
        data->poolableElementsData.push_back(std::make_shared<PoolableElementData>(std::move(p)));
    data->combinedStaticsMaterialPath = stored.combinedStaticsMaterialPath;
    data->meshesToCombine = std::move(stored.meshesToCombine);
    // Asset references resolve now; a missing mesh or material leaves the entry empty.
    for (auto& c : data->meshesToCombine) {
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
