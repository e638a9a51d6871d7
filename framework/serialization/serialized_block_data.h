#pragma once
// A block description: the scene objects of a ready-made hierarchy as elements with index paths,
// their component-kind masks and their stored component values (JSON text per component).
// Stored as a JSON data asset; docs/formats/block-description.md gives the file form.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/mesh.h"
#include "framework/helpers/fields.h"
#include "framework/serialization/base_serializer.h"
#include "framework/serialization/serializers/transform_record.h"

namespace Engine {
class Component;
struct ComponentKind;
class Material;
class SceneObject;
}  // namespace Engine

namespace Tolvar {

// The stored values of one component.
struct ComponentData {
    std::string componentName;                    // the kind's short name
    std::string fullComponentName;                // the kind's full name
    std::string serializedJson;                   // the values as JSON text
    std::shared_ptr<BaseSerializer> serializer;   // built by Initialize, shared by every copy
    const Engine::ComponentKind* kind = nullptr;  // resolved by Initialize

    static constexpr auto Fields() {
        return std::tuple{MakeField("componentName", &ComponentData::componentName),
                          MakeField("fullComponentName", &ComponentData::fullComponentName),
                          MakeField("serializedJson", &ComponentData::serializedJson)};
    }

    // Resolves the kind, checks that both names agree on it, parses the JSON into its serializer
    // and loads its assets. `field` names the record in `file` ("maskElementsData[2].componentsInfo[0]");
    // failures name both.
    void Initialize(const std::string& file, const std::string& field);
    void Deserialize(Engine::Component& component, Engine::SceneObject* root) const;
};

struct ElementDataBase {
    std::vector<int32_t> pathToRootTransform;
    virtual ~ElementDataBase() = default;
    // `field` names the element in `file` ("maskElementsData[2]").
    virtual void Initialize(const std::string& file, const std::string& field) = 0;
    virtual bool IsPoolable() const = 0;
};

struct MaskElementData : ElementDataBase {
    std::string componentsMaskStr;
    std::vector<ComponentData> componentsInfo;
    // Initialises every record; each one's kind must be in componentsMaskStr.
    void Initialize(const std::string& file, const std::string& field) override;
    bool IsPoolable() const override { return false; }

    static constexpr auto Fields() {
        return std::tuple{MakeField("pathToRootTransform", &MaskElementData::pathToRootTransform),
                          MakeField("componentsMaskStr", &MaskElementData::componentsMaskStr),
                          MakeField("componentsInfo", &MaskElementData::componentsInfo)};
    }
};

struct PoolableElementData : ElementDataBase {
    TransformData transformData;
    std::string typeName;  // full class name of the entity
    bool isValuesSaved = false;
    std::vector<MaskElementData> mainElementsValues;
    void Initialize(const std::string& file, const std::string& field) override;
    bool IsPoolable() const override { return true; }

    static constexpr auto Fields() {
        return std::tuple{MakeField("pathToRootTransform", &PoolableElementData::pathToRootTransform),
                          MakeField("transformData", &PoolableElementData::transformData),
                          MakeField("typeName", &PoolableElementData::typeName),
                          MakeField("isValuesSaved", &PoolableElementData::isValuesSaved),
                          MakeField("mainElementsValues", &PoolableElementData::mainElementsValues)};
    }
};

class SerializedBlockData : public Engine::Asset {
public:
    struct CombineInstanceSerialized {
        std::string meshPath;
        const Engine::Mesh* mesh = nullptr;
        Engine::Matrix4x4 matrix;

        static constexpr auto Fields() {
            return std::tuple{MakeField("meshPath", &CombineInstanceSerialized::meshPath),
                              MakeField("matrix", &CombineInstanceSerialized::matrix)};
        }
    };

    Engine::Vector4 size;
    std::vector<std::shared_ptr<MaskElementData>> maskElementsData;
    std::vector<std::shared_ptr<PoolableElementData>> poolableElementsData;
    std::string combinedStaticsMaterialPath;
    Engine::Material* combinedStaticsMaterial = nullptr;  // loaded with the description
    std::vector<CombineInstanceSerialized> meshesToCombine;

    // Built by Initialize.
    std::unique_ptr<Engine::Mesh> combinedStaticsMesh;
    std::vector<ElementDataBase*> elementsData;

    // The file it was read from ("Data/Blocks/Base/Block.1.json"); messages name it.
    std::string file;
    // The file, else the resource path, else the name.
    const std::string& Source() const { return !file.empty() ? file : !Path().empty() ? Path() : Name(); }

    void Initialize();
    void InitializeCombinedMesh();
    void InitializeElementsList();

    template <class E>
    static void Sort(std::vector<E>& list);
    static bool IsReplaceNeeded(const ElementDataBase& e1, const ElementDataBase& e2);

    // Reads a description from its JSON text; throws naming the file and the field. Index paths
    // and numbers are checked here (block_data_checks.h).
    static std::unique_ptr<SerializedBlockData> FromJson(std::string_view text, const std::string& file);
    // Registers the loader for ".json" data assets of this type with the resource store.
    static void RegisterLoader();
};

namespace Detail {
inline const ElementDataBase& AsElement(const ElementDataBase* e) {
    return *e;
}
template <class T>
const ElementDataBase& AsElement(const std::shared_ptr<T>& e) {
    return *e;
}
}  // namespace Detail

template <class E>
void SerializedBlockData::Sort(std::vector<E>& list) {
    // Adjacent swaps until a pass swaps nothing: stable, depth first, then last sibling index.
    bool swapped = true;
    while (swapped) {
        swapped = false;
        for (size_t i = 0; i + 1 < list.size(); ++i) {
            if (IsReplaceNeeded(Detail::AsElement(list[i]), Detail::AsElement(list[i + 1]))) {
                std::swap(list[i], list[i + 1]);
                swapped = true;
            }
        }
    }
}

}  // namespace Tolvar
