#include "framework/serialization/serialized_block_data.h"

#include <stdexcept>

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/resources/resources.h"
#include "engine/resources/text_asset.h"
#include "framework/serialization/serializers_manager.h"

namespace Tolvar {

void ComponentData::Initialize(const std::string& context) {
    const Engine::ComponentKind* kind = Engine::ComponentKinds::Find(fullComponentName);
    if (!kind) throw std::runtime_error("Component kind " + fullComponentName + " not found (" + context + ")");
    SerializersManager::Factory factory;
    try {
        factory = SerializersManager::GetSerializerType(*kind);
    } catch (const std::exception& e) {
        throw std::runtime_error(std::string(e.what()) + " (" + context + ")");
    }
    const nlohmann::json values = JsonFields::Parse(serializedJson, context + " " + componentName);
    if (!values.is_object()) {
        serializer.reset();
        throw std::runtime_error("Stored values of " + componentName + " are not a JSON object (" + context + ")");
    }
    serializer = factory();
    JsonFields fields(values, context + " " + componentName);
    serializer->Read(fields);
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
    if (p1.empty() || p2.empty()) return false;
    if (p1.size() != p2.size()) return p1.size() > p2.size();
    return p1.back() > p2.back();
}

void SerializedBlockData::Initialize() {
    const std::string context = Path().empty() ? Name() : Path();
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

void ReadComponentData(JsonFields& f, ComponentData& c) {
    f.Field("componentName", c.componentName);
    f.Field("fullComponentName", c.fullComponentName);
    f.Field("serializedJson", c.serializedJson);
    if (c.fullComponentName.empty()) throw std::runtime_error(f.Context() + ": field 'fullComponentName' is missing");
}

void ReadMaskElement(JsonFields& f, MaskElementData& m) {
    f.Field("pathToRootTransform", m.pathToRootTransform);
    f.Field("componentsMaskStr", m.componentsMaskStr);
    f.Array<ComponentData>("componentsInfo", m.componentsInfo, ReadComponentData);
}

void ReadTransformData(JsonFields& f, TransformData& t) {
    f.Field("localPosition", t.localPosition);
    f.Field("localRotation", t.localRotation);
    f.Field("localScale", t.localScale);
    f.Field("tag", t.tag);
    f.Field("name", t.name);
    f.Field("isEnabled", t.isEnabled);
    f.Field("layer", t.layer);
}

}  // namespace

std::unique_ptr<SerializedBlockData> SerializedBlockData::FromJson(std::string_view text, const std::string& file) {
    const nlohmann::json j = JsonFields::Parse(text, file);
    if (!j.is_object()) throw std::runtime_error(file + ": a block description must be a JSON object");
    auto data = std::make_unique<SerializedBlockData>();
    JsonFields f(j, file);
    f.Field("size", data->size);
    if (!f.Has("maskElementsData")) throw std::runtime_error(file + ": field 'maskElementsData' is missing");
    std::vector<MaskElementData> masks;
    f.Array<MaskElementData>("maskElementsData", masks, ReadMaskElement);
    for (auto& m : masks) data->maskElementsData.push_back(std::make_shared<MaskElementData>(std::move(m)));
    std::vector<PoolableElementData> poolables;
    f.Array<PoolableElementData>("poolableElementsData", poolables, [](JsonFields& pf, PoolableElementData& p) {
        pf.Field("pathToRootTransform", p.pathToRootTransform);
        pf.Object("transformData", [&](JsonFields& tf) { ReadTransformData(tf, p.transformData); });
        pf.Field("typeName", p.typeName);
        pf.Field("isValuesSaved", p.isValuesSaved);
        pf.Array<MaskElementData>("mainElementsValues", p.mainElementsValues, ReadMaskElement);
        if (p.typeName.empty()) throw std::runtime_error(pf.Context() + ": field 'typeName' is missing");
    });
    for (auto& p : poolables) data->poolableElementsData.push_back(std::make_shared<PoolableElementData>(std::move(p)));
    f.Field("combinedStaticsMaterialPath", data->combinedStaticsMaterialPath);
    f.Array<CombineInstanceSerialized>("meshesToCombine", data->meshesToCombine,
                                       [](JsonFields& cf, CombineInstanceSerialized& c) {
                                           cf.Field("meshPath", c.meshPath);
                                           cf.Field("matrix", c.matrix);
                                       });
    // Asset references resolve now; a missing mesh or material leaves the entry empty.
    for (auto& c : data->meshesToCombine) {
        c.mesh = c.meshPath.empty() ? nullptr : Engine::Resources::Load<Engine::Mesh>(c.meshPath);
        if (!c.mesh && !c.meshPath.empty()) Engine::Log::Warning(file, ": mesh ", c.meshPath, " not found");
    }
    if (!data->combinedStaticsMaterialPath.empty() && loadMaterial)
        data->combinedStaticsMaterial = loadMaterial(data->combinedStaticsMaterialPath);
    return data;
}

void SerializedBlockData::RegisterLoader() {
    Engine::Resources::RegisterLoader<SerializedBlockData>(
        {".json"},
        [](const Engine::ResourceFile& file) -> std::unique_ptr<Engine::Asset> {
            try {
                return FromJson(file.Text(), file.filePath);
            } catch (const Engine::ResourceError&) {
                throw;
            } catch (const std::exception& e) {
                throw Engine::ResourceError(file.filePath, e.what());
            }
        },
        {}, "SerializedBlockData");
}

}  // namespace Tolvar
