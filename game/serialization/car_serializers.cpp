#include "game/serialization/car_serializers.h"

#include <stdexcept>
#include <typeindex>

#include "engine/core/kind.h"
#include "engine/core/scene_object.h"
#include "engine/physics/wheel_collider.h"
#include "engine/resources/resources.h"
#include "framework/helpers/data_error.h"
#include "framework/serialization/serializers/serializer_assets.h"
#include "framework/serialization/serializers_manager.h"
#include "framework/serialization/transform_helper.h"
#include "framework/settings/data_asset.h"
#include "game/entities/car/car.h"
#include "game/entities/car/car_cabriolet.h"
#include "game/entities/car/car_police.h"
#include "game/entities/car/shaft.h"
#include "game/entities/car/tered_trail_renderer.h"
#include "game/entities/car/trail_holder.h"
#include "game/entities/car/wheel.h"
#include "game/entities/dynamic_platform.h"
#include "game/entities/particle.h"
#include "game/generation/block_info.h"
#include "game/settings/application.h"
#include "game/settings/car_audio.h"
#include "game/settings/car_settings.h"

namespace Tolvar::Application::Serialization {

namespace {

template <class T>
T* ResolveComponent(Engine::SceneObject* root, const StoredPath& path) {
    Engine::SceneObject* o = root ? TransformHelper::GetChildObject(*root, path.path) : nullptr;
    return o ? o->GetComponent<T>() : nullptr;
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

// The data asset of class T at `path`; a DataError naming `source` and `field` otherwise.
template <class T>
const T* LoadDataAsset(const std::string& path, const std::string& source, const char* field,
                       const char* className) {
    if (path.empty())
        throw DataError(source, field, std::string("is empty: a car needs its ") + className + " asset");
    DataAssets::RegisterLoader();  // data assets may be read before the settings manager starts
    auto* asset = Engine::Resources::Load<DataAsset>(path);
    if (!asset)
        throw DataError(source, field, "names no asset: " + path);
    const T* typed = dynamic_cast<const T*>(asset);
    if (!typed)
        throw DataError(source, field, path + " is not a " + className + " asset");
    return typed;
}

}  // namespace

template <class Derived, class TRecord>
void CarSerializerOf<Derived, TRecord>::Load() {
    soundFile = LoadDataAsset<Settings::CarAudio>(this->soundFilePath, source, "soundFilePath", "CarAudio");
    settingsFile = LoadDataAsset<Settings::CarSettings>(this->settingsFilePath, source, "settingsFilePath",
                                                        "CarSettings");
}

template <class Derived, class TRecord>
void CarSerializerOf<Derived, TRecord>::Unload() {
    soundFile = nullptr;
    settingsFile = nullptr;
}

template <class Derived, class TRecord>
void CarSerializerOf<Derived, TRecord>::WriteCar(Entities::Car& car) const {
    Engine::SceneObject* root = this->root;
    const CarRecord& r = *this;
    WriteBehaviour(r, car);
    car.soundFile = soundFile;
    car.settingsFile = settingsFile;
    car.bodies = ResolveComponent<::Tolvar::Entities::Node>(root, r.bodies);
    car.cube = ResolveComponent<::Tolvar::Entities::Node>(root, r.cube);
    car.headlight = ResolveComponent<::Tolvar::Entities::Node>(root, r.headlight);
    car.currentGroundElement = ResolveComponent<Generation::BlockInfo>(root, r.currentGroundElement);
    car.previousGroundElement = ResolveComponent<Generation::BlockInfo>(root, r.previousGroundElement);
    // The skin controller joins with the car skins; its stored path is kept, nothing to bind yet.
    car.smoke = ResolveComponent<Entities::Particle>(root, r.smoke);
    car.speed = ResolveComponent<Entities::Particle>(root, r.speed);
    car.boost = ResolveComponent<Entities::Particle>(root, r.boost);
    car.crash = ResolveComponent<Entities::Particle>(root, r.crash);
    car.holdBoost = ResolveComponent<Entities::Particle>(root, r.holdBoost);
    if (hasLaunch) {
        car.launch.resize(r.launch.size());
        for (size_t i = 0; i < r.launch.size(); ++i)
            car.launch[i] = ResolveComponent<Entities::Particle>(root, r.launch[i]);
    }
    WriteEntity(r, car);
}

void CarSerializer::Deserialize(Engine::Component& component) {
    WriteCar(As<Entities::Car>(component));
}

void CarCabrioletSerializer::Deserialize(Engine::Component& component) {
    WriteCar(As<Entities::CarCabriolet>(component));
}

void CarPoliceSerializer::Deserialize(Engine::Component& component) {
    WriteCar(As<Entities::CarPolice>(component));
}

void WheelSerializer::Deserialize(Engine::Component& component) {
    auto& wheel = As<Entities::Wheel>(component);
    WriteBehaviour(*this, wheel);
    wheel.collider = ResolveComponent<Engine::WheelCollider>(root, collider);
    wheel.isSteering = isSteering;
    wheel.isPowered = isPowered;
    wheel.isBrakeable = isBrakeable;
    wheel.sand = ResolveComponent<Entities::ParticleSand>(root, sand);
    wheel.ice = ResolveComponent<Entities::ParticleIce>(root, ice);
    wheel.particleOffset = particleOffset;
    WriteEntity(*this, wheel);
}

void TeredTrailRendererSerializer::Deserialize(Engine::Component& component) {
    auto& trail = As<Entities::TeredTrailRenderer>(component);
    WriteBehaviour(*this, trail);
    trail.traicng = traicng;
    trail.gradient = gradient;
    trail.wight = wight;
    trail.step = step;
}

void ShaftSerializer::Deserialize(Engine::Component& component) {
    auto& shaft = As<Entities::Shaft>(component);
    WriteBehaviour(*this, shaft);
    shaft.wheel1 = ResolveComponent<Entities::Wheel>(root, wheel1);
    shaft.wheel2 = ResolveComponent<Entities::Wheel>(root, wheel2);
    WriteEntity(*this, shaft);
}

namespace {

template <class TComponent>
void RegisterKind() {
    if (!Engine::ComponentKinds::Find(std::type_index(typeid(TComponent))))
        Engine::ComponentKinds::Register<TComponent>();
}

template <class TSerializer, class TComponent>
void RegisterOnce(std::string_view serializerClassName) {
    RegisterKind<TComponent>();
    try {
        SerializersManager::GetSerializerType(SerializersManager::KeyOf(serializerClassName));
    } catch (const std::runtime_error&) {
        SerializersManager::RegisterFor<TSerializer, TComponent>(serializerClassName);
    }
}

}  // namespace

void RegisterCars() {
    RegisterOnce<CarSerializer, Entities::Car>("CarSerializer");
    RegisterOnce<CarCabrioletSerializer, Entities::CarCabriolet>("CarCabrioletSerializer");
    RegisterOnce<CarPoliceSerializer, Entities::CarPolice>("CarPoliceSerializer");
    RegisterOnce<WheelSerializer, Entities::Wheel>("WheelSerializer");
    RegisterOnce<TeredTrailRendererSerializer, Entities::TeredTrailRenderer>("TeredTrailRendererSerializer");
    RegisterOnce<ShaftSerializer, Entities::Shaft>("ShaftSerializer");
    // Kinds data may name that store nothing of their own.
    RegisterKind<Entities::WheelTrail>();
    RegisterKind<Entities::TrailHolder>();
    RegisterKind<Entities::DynamicPlatform>();
    RegisterKind<Entities::Particle>();
    RegisterKind<Entities::ParticleSand>();
    RegisterKind<Entities::ParticleIce>();
    DataAssets::Register<Settings::CarSettings>();
    DataAssets::Register<Settings::CarAudio>();
    DataAssets::Register<Settings::Application>();
}

}  // namespace Tolvar::Application::Serialization
