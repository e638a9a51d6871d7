/*
 * Turns car-family records that have already been read into live components. A car takes two
 * steps: Load fetches its sound and settings assets and keeps the pointers in the serializer, then
 * Deserialize hands them to the component with the record's fields through the shared WriteCar.
 * Load therefore has to run before a car is deserialized, or the component is given null assets.
 * Wheels, trails and shafts refer to no assets and are written in one step. RegisterCarKinds
 * supplies the component kinds and asset classes.
 */
#include "game/serialization/car_serializers.h"

#include <typeindex>

#include "engine/core/kind.h"
#include "engine/physics/wheel_collider.h"
#include "engine/resources/resources.h"
#include "framework/helpers/data_error.h"
#include "framework/serialization/serializers/record_apply.h"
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
#include "game/entities/skins/car_skin_controller.h"
#include "game/generation/block_info.h"
#include "game/settings/car_audio.h"
#include "game/settings/car_settings.h"

namespace Tolvar::Application {

namespace {

// The cast is checked at run time: a component of another class makes dynamic_cast throw
// std::bad_cast before any field is written.
template <class T>
T& As(Engine::Component& component) {
    return dynamic_cast<T&>(component);
}

// The data asset of class T at `path`; a DataError naming `source` and `field` otherwise.
template <class T>
const T* LoadDataAsset(const std::string& path, const std::string& source, const char* field,
                       const char* className) {
    // Tested before loading, so that an empty path gets its own message and not the one about a
    // missing asset.
    if (path.empty())
        throw DataError(source, field, std::string("is empty: a car needs its ") + className + " asset");
    DataAssets::RegisterLoader();  // data assets may be read before the settings manager starts
    auto* asset = Engine::Resources::Load<DataAsset>(path);
    if (!asset)
        throw DataError(source, field, "names no asset: " + path);
    // The load above asks only for the base DataAsset, so the wanted class is checked here; a
    // CarAudio path stored in settingsFilePath ends in the error below.
    const T* typed = dynamic_cast<const T*>(asset);
    if (!typed)
        throw DataError(source, field, path + " is not a " + className + " asset");
    return typed;
}

}  // namespace

// The errors name the source that ReadJson stored, so ReadJson has to run first. The assets load
// in turn: when the settings fail, soundFile is already set.
template <class TRecord>
void CarSerializerOf<TRecord>::Load() {
    soundFile = LoadDataAsset<Settings::CarAudio>(this->soundFilePath, source, "soundFilePath", "CarAudio");
    settingsFile = LoadDataAsset<Settings::CarSettings>(this->settingsFilePath, source, "settingsFilePath",
                                                        "CarSettings");
}

// Clears only the serializer's own pointers; cars that were already written are not touched here.
template <class TRecord>
void CarSerializerOf<TRecord>::Unload() {
    soundFile = nullptr;
    settingsFile = nullptr;
}

// The common body of the three car serializers. Members are reached through this-> because the
// base class depends on TRecord, and the leading :: in the alias picks Tolvar::Entities over the
// Entities namespace nested in Application.
template <class TRecord>
void CarSerializerOf<TRecord>::WriteCar(Entities::Car& car) const {
    using Node = ::Tolvar::Entities::Node;
    ApplyBehaviourFields(car, *this);
    car.soundFile = soundFile;
    car.settingsFile = settingsFile;
    car.bodies = this->template Resolve<Node>(this->bodies);
    car.cube = this->template Resolve<Node>(this->cube);
    car.headlight = this->template Resolve<Node>(this->headlight);
    car.currentGroundElement = this->template Resolve<Generation::BlockInfo>(this->currentGroundElement);
    car.previousGroundElement = this->template Resolve<Generation::BlockInfo>(this->previousGroundElement);
    car.skinController = this->template Resolve<Entities::CarSkinController>(this->skinController);
    car.smoke = this->template Resolve<Entities::Particle>(this->smoke);
    car.speed = this->template Resolve<Entities::Particle>(this->speed);
    car.boost = this->template Resolve<Entities::Particle>(this->boost);
    car.crash = this->template Resolve<Entities::Particle>(this->crash);
    car.holdBoost = this->template Resolve<Entities::Particle>(this->holdBoost);
    this->ResolveInto(this->launch, car.launch);
    ApplyEntityFields(car, *this);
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

// A record whose fields were never set gives a wheel with all three flags false and a
// particleOffset of 0.3.
void WheelSerializer::Deserialize(Engine::Component& component) {
    auto& wheel = As<Entities::Wheel>(component);
    ApplyBehaviourFields(wheel, *this);
    wheel.collider = Resolve<Engine::WheelCollider>(collider);
    wheel.isSteering = isSteering;
    wheel.isPowered = isPowered;
    wheel.isBrakeable = isBrakeable;
    wheel.sand = Resolve<Entities::ParticleSand>(sand);
    wheel.ice = Resolve<Entities::ParticleIce>(ice);
    wheel.particleOffset = particleOffset;
    ApplyEntityFields(wheel, *this);
}

// There is no ApplyEntityFields step because this record does not inherit EntityFields.
void TeredTrailRendererSerializer::Deserialize(Engine::Component& component) {
    auto& trail = As<Entities::TeredTrailRenderer>(component);
    ApplyBehaviourFields(trail, *this);
    trail.traicng = traicng;
    trail.gradient = gradient;
    trail.wight = wight;
    trail.step = step;
}

void ShaftSerializer::Deserialize(Engine::Component& component) {
    auto& shaft = As<Entities::Shaft>(component);
    ApplyBehaviourFields(shaft, *this);
    shaft.wheel1 = Resolve<Entities::Wheel>(wheel1);
    shaft.wheel2 = Resolve<Entities::Wheel>(wheel2);
    ApplyEntityFields(shaft, *this);
}

namespace {
// Looks the exact type up first, which is what lets RegisterCarKinds run again: a kind that is
// found is left alone. Car and CarPolice have different type indexes, so finding one says nothing
// about the other.
template <class TComponent>
void RegisterKind() {
    if (!Engine::ComponentKinds::Find(std::type_index(typeid(TComponent))))
        Engine::ComponentKinds::Register<TComponent>();
}
}  // namespace

void RegisterCarKinds() {
    RegisterKind<Entities::Car>();
    RegisterKind<Entities::CarCabriolet>();
    RegisterKind<Entities::CarPolice>();
    RegisterKind<Entities::Wheel>();
    RegisterKind<Entities::WheelTrail>();
    RegisterKind<Entities::TeredTrailRenderer>();
    RegisterKind<Entities::TrailHolder>();
    RegisterKind<Entities::Shaft>();
    RegisterKind<Entities::DynamicPlatform>();
    RegisterKind<Entities::Particle>();
    RegisterKind<Entities::ParticleSand>();
    RegisterKind<Entities::ParticleIce>();
    DataAssets::Register<Settings::CarSettings>();
    DataAssets::Register<Settings::CarAudio>();
}

}  // namespace Tolvar::Application
