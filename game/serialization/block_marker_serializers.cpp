#include "game/serialization/block_marker_serializers.h"

#include "engine/core/kind.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "framework/entities/node.h"
#include "framework/serialization/serializers/serializer_assets.h"
#include "framework/serialization/serializers_manager.h"
#include "framework/serialization/transform_helper.h"
#include "game/entities/block_entities.h"
#include "game/generation/block_info.h"

namespace Tolvar::Application::Serialization {

using Generation::BlockInfo;

namespace {

Engine::SceneObject* Resolve(Engine::SceneObject* root, const StoredPath& path) {
    return root ? TransformHelper::GetChildObject(*root, path.path) : nullptr;
}

Engine::Transform* ResolveTransform(Engine::SceneObject* root, const StoredPath& path) {
    Engine::SceneObject* o = Resolve(root, path);
    return o ? &o->GetTransform() : nullptr;
}

template <class T>
T* ResolveComponent(Engine::SceneObject* root, const StoredPath& path) {
    Engine::SceneObject* o = Resolve(root, path);
    return o ? o->GetComponent<T>() : nullptr;
}

void ResolveAll(Engine::SceneObject* root, const std::vector<StoredPath>& paths,
                std::vector<Engine::Transform*>& out) {
    out.resize(paths.size());
    for (size_t i = 0; i < paths.size(); ++i) out[i] = ResolveTransform(root, paths[i]);
}

void WriteBehaviour(const BehaviourRecord& r, Engine::Component& c) {
    c.SetEnabled(r.enabled);
    ApplyTagAndName(c.Object(), r.tag, r.name);
}

void WriteEntity(const EntityRecord& r, ::Tolvar::Entities::Node& node) {
    node.disableOnStart = r.disableOnStart;
    node.saveTransforms = r.saveTransforms;
}

template <class T>
T& As(Engine::Component& component) {
    return dynamic_cast<T&>(component);
}

}  // namespace

template <class Derived, class TRecord>
void BlockInfoSerializerOf<Derived, TRecord>::WriteBlockInfo(BlockInfo& info) const {
    Engine::SceneObject* root = this->root;
    const BlockInfoRecord& r = *this;
    info.usePlayerPointsForCamera = r.usePlayerPointsForCamera;
    info.playerNavigationPointsParent = ResolveTransform(root, r.playerNavigationPointsParent);
    info.botNavigationPointsParent = ResolveTransform(root, r.botNavigationPointsParent);
    info.isPlayerNavigationPoints = r.isPlayerNavigationPoints;
    info.isBotNavigationPoints = r.isBotNavigationPoints;
    if (hasPlayerNavigationPoints)
        ResolveAll(root, r.playerNavigationPoints, info.playerNavigationPoints);
    if (hasBotNavigationPoints)
        ResolveAll(root, r.botNavigationPoints, info.botNavigationPoints);
    info.blockIndex = r.blockIndex;
}

void BlockInfoSerializer::Deserialize(Engine::Component& component) {
    auto& info = As<BlockInfo>(component);
    WriteBehaviour(*this, info);
    WriteBlockInfo(info);
}

void FinishBlockInfoSerializer::Deserialize(Engine::Component& component) {
    auto& info = As<Generation::FinishBlockInfo>(component);
    WriteBehaviour(*this, info);
    WriteBlockInfo(info);
}

void RotaryBlockInfoSerializer::Deserialize(Engine::Component& component) {
    auto& info = As<Generation::RotaryBlockInfo>(component);
    WriteBehaviour(*this, info);
    info.turn = turn;
    info.endPosition = ResolveTransform(root, endPosition);
    WriteBlockInfo(info);
}

void ScenarioBlockInfoSerializer::Deserialize(Engine::Component& component) {
    auto& info = As<Generation::ScenarioBlockInfo>(component);
    WriteBehaviour(*this, info);
    info.type = type;
    info.playerSpawn = ResolveComponent<::Tolvar::Entities::Node>(root, playerSpawn);
    info.botSpawn = ResolveComponent<::Tolvar::Entities::Node>(root, botSpawn);
    WriteBlockInfo(info);
}

void NodeSerializer::Deserialize(Engine::Component& component) {
    auto& node = As<::Tolvar::Entities::Node>(component);
    WriteBehaviour(*this, node);
    WriteEntity(*this, node);
}

void CreaterSerializer::Deserialize(Engine::Component& component) {
    auto& creater = As<Entities::Creater>(component);
    WriteBehaviour(*this, creater);
    creater.interval = interval;
    WriteEntity(*this, creater);
}

namespace {
template <class TSerializer, class TComponent>
void RegisterOnce(std::string_view serializerClassName) {
    Engine::ComponentKinds::Register<TComponent>();
    try {
        SerializersManager::GetSerializerType(SerializersManager::KeyOf(serializerClassName));
    } catch (const std::runtime_error&) {
        SerializersManager::RegisterFor<TSerializer, TComponent>(serializerClassName);
    }
}
}  // namespace

void RegisterBlockMarkers() {
    RegisterOnce<BlockInfoSerializer, BlockInfo>("BlockInfoSerializer");
    RegisterOnce<FinishBlockInfoSerializer, Generation::FinishBlockInfo>("FinishBlockInfoSerializer");
    RegisterOnce<RotaryBlockInfoSerializer, Generation::RotaryBlockInfo>("RotaryBlockInfoSerializer");
    RegisterOnce<ScenarioBlockInfoSerializer, Generation::ScenarioBlockInfo>("ScenarioBlockInfoSerializer");
    RegisterOnce<NodeSerializer, ::Tolvar::Entities::Node>("NodeSerializer");
    RegisterOnce<StartGateSerializer, Application::Entities::StartGate>("StartGateSerializer");
    RegisterOnce<RemoverSerializer, Application::Entities::Remover>("RemoverSerializer");
    RegisterOnce<TreeSerializer, Application::Entities::Tree>("TreeSerializer");
    RegisterOnce<CreaterSerializer, Application::Entities::Creater>("CreaterSerializer");
}

}  // namespace Tolvar::Application::Serialization
