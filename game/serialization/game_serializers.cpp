// A game serializer joins by one line here, in name order, beside its component kind:
//   Add<WheelSerializer, Entities::Wheel>("WheelSerializer");
// (docs/modules/serialization.md, "Adding a serializer", gives the record, the serializer and the
// content tool's side.) Each serializer is bound to its exact class, so values stored for one
// kind are never written into another.
#include "game/serialization/game_serializers.h"

#include <stdexcept>
#include <string_view>

#include "engine/core/kind.h"
#include "framework/serialization/serializers_manager.h"
#include "game/entities/block_entities.h"
#include "game/entities/camera/camera_trigger.h"
#include "game/entities/car/car_cabriolet.h"
#include "game/entities/car/car_police.h"
#include "game/entities/car/shaft.h"
#include "game/entities/car/tered_trail_renderer.h"
#include "game/entities/car/wheel.h"
#include "game/entities/chests/lucky_box.h"
#include "game/entities/coin/coin.h"
#include "game/entities/factory/factory_rollet.h"
#include "game/entities/factory/factory_signs.h"
#include "game/entities/skins/car_skin_controller.h"
#include "game/entities/skins/car_skin_particle_controller.h"
#include "game/entities/particles/car_tube_particles_controller.h"
#include "game/entities/particles/particle_family.h"
#include "game/entities/tutorial/tutorial_stop.h"
#include "game/entities/tutorial/tutorial_trigger.h"
#include "game/generation/block_info.h"
#include "game/serialization/block_marker_serializers.h"
#include "game/serialization/camera_trigger_serializer.h"
#include "game/serialization/car_serializers.h"
#include "game/serialization/cargo_serializers.h"
#include "game/serialization/coin_serializer.h"
#include "game/serialization/factory_serializers.h"
#include "game/serialization/lucky_box_serializers.h"
#include "game/serialization/skin_serializers.h"
#include "game/serialization/mechanism_serializers.h"
#include "game/serialization/particle_serializers.h"
#include "game/serialization/tutorial_serializers.h"
#include "game/serialization/scenario_serializers.h"

namespace Tolvar::Application {

namespace {
// Probes a single key and lets it stand for the whole set: if it is found, the game's serializers
// were added earlier in this process; a std::runtime_error from the lookup is read as not yet. An
// exception of another type is not caught and reaches the caller of RegisterGameSerializers.
bool Registered() {
    try {
        SerializersManager::GetSerializerType("BlockInfo");
        return true;
    } catch (const std::runtime_error&) {
        return false;
    }
}

// Registers the component kind, then ties the serializer to that component type under the given
// class name. Unlike RegisterKind in car_serializers.cpp it does not look the kind up first, so
// repeated runs are held off by the Registered test below and not here.
template <class TSerializer, class TComponent>
void Add(std::string_view serializerClassName) {
    Engine::ComponentKinds::Register<TComponent>();
    SerializersManager::RegisterFor<TSerializer, TComponent>(serializerClassName);
}
}  // namespace

// Fills the registry in a fixed order: the engine's serializers, the family kinds, the game's own
// pairs, then the scenario serializers. Initialize stands before the Registered test, so it runs
// on every call, even one that then returns early. The test has to stay ahead of the first
// registration, because nothing after it checks for an earlier boot.
void RegisterGameSerializers() {
    SerializersManager::Initialize();  // the engine kinds' first, so a clash of keys fails here
    if (Registered())
        return;  // a second boot in one process: the registry lives as long as the process
    // Besides kinds that are paired below, this registers some that have no Add line here, such as
    // WheelTrail and TrailHolder, and the CarSettings and CarAudio asset classes.
    RegisterCarKinds();
    RegisterSkinKinds();
    RegisterFactoryKinds();
    // Registers kinds and serializers together, so the five cargo classes have no Add line below;
    // giving them one would register them twice.
    RegisterCargoSerializers();
    RegisterMechanismSerializers();
    RegisterParticleKinds();
    Add<BlockInfoSerializer, Generation::BlockInfo>("BlockInfoSerializer");
    Add<CameraTriggerSerializer, Entities::CameraTrigger>("CameraTriggerSerializer");
    // The cabriolet, police and plain car records hold the same fields, yet each kind needs its
    // own line because the component type is part of the registration.
    Add<CarCabrioletSerializer, Entities::CarCabriolet>("CarCabrioletSerializer");
    Add<CarPoliceSerializer, Entities::CarPolice>("CarPoliceSerializer");
    Add<CarSerializer, Entities::Car>("CarSerializer");
    Add<CarSkinControllerSerializer, Entities::CarSkinController>("CarSkinControllerSerializer");
    Add<CarSkinParticleControllerSerializer, Entities::CarSkinParticleController>(
        "CarSkinParticleControllerSerializer");
    Add<CarTubeParticlesControllerSerializer, Entities::CarTubeParticlesController>(
        "CarTubeParticlesControllerSerializer");
    Add<CoinSerializer, Entities::Coin>("CoinSerializer");
    Add<CreaterSerializer, Entities::Creater>("CreaterSerializer");
    Add<FactoryCommingSoonPlateSerializer, Entities::FactoryCommingSoonPlate>("FactoryCommingSoonPlateSerializer");
    Add<FactoryRaceSerializer, Entities::FactoryRace>("FactoryRaceSerializer");
    // The three doors run the same Deserialize body from FactoryRolletSerializerOf; only the
    // component type and the name differ between their lines.
    Add<FactoryRolletChestRoomSerializer, Entities::FactoryRolletChestRoom>("FactoryRolletChestRoomSerializer");
    Add<FactoryRolletNewCarSerializer, Entities::FactoryRolletNewCar>("FactoryRolletNewCarSerializer");
    Add<FactoryRolletSerializer, Entities::FactoryRollet>("FactoryRolletSerializer");
    Add<FinishBlockInfoSerializer, Generation::FinishBlockInfo>("FinishBlockInfoSerializer");
    Add<LuckyBoxSerializer, Entities::LuckyBox>("LuckyBoxSerializer");
    Add<LuckyBoxSpawnPointSerializer, Entities::LuckyBoxSpawnPoint>("LuckyBoxSpawnPointSerializer");
    // The leading :: is needed: inside Tolvar::Application, plain Entities means the game's
    // namespace, while Node lives in Tolvar::Entities.
    Add<NodeSerializer, ::Tolvar::Entities::Node>("NodeSerializer");
    Add<ParticleRolletSerializer, Entities::ParticleRollet>("ParticleRolletSerializer");
    Add<ParticleSmokeSerializer, Entities::ParticleSmoke>("ParticleSmokeSerializer");
    Add<RemoverSerializer, Entities::Remover>("RemoverSerializer");
    Add<RotaryBlockInfoSerializer, Generation::RotaryBlockInfo>("RotaryBlockInfoSerializer");
    Add<ScenarioBlockInfoSerializer, Generation::ScenarioBlockInfo>("ScenarioBlockInfoSerializer");
    Add<ShaftSerializer, Entities::Shaft>("ShaftSerializer");
    Add<StartGateSerializer, Entities::StartGate>("StartGateSerializer");
    Add<TeredTrailRendererSerializer, Entities::TeredTrailRenderer>("TeredTrailRendererSerializer");
    Add<TreeSerializer, Entities::Tree>("TreeSerializer");
    Add<TutorialStopSerializer, Entities::Tutorial::TutorialStop>("TutorialStopSerializer");
    Add<TutorialTriggerSerializer, Entities::Tutorial::TutorialTrigger>("TutorialTriggerSerializer");
    Add<WheelSerializer, Entities::Wheel>("WheelSerializer");
    // Runs last and, like the lines above, is skipped on a second boot.
    RegisterScenarioSerializers();
}

}  // namespace Tolvar::Application
