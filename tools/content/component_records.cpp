/*
 * Maps a component's full kind name to code that reads its source values and returns its stored
 * JSON. Each table row pairs a name with a reader made for one record type, so the caller needs no
 * knowledge of that type: it looks the name up, then calls the returned entry's read with the
 * fields and the kind. The table is built once and not changed afterwards, and the readers keep no
 * state between calls.
 */
#include "tools/content/component_records.h"

#include <vector>

#include "framework/serialization/serializers/body_records.h"
#include "framework/serialization/serializers/collider_records.h"
#include "framework/serialization/serializers/renderer_records.h"
#include "framework/serialization/serializers/transform_record.h"
#include "framework/serialization/serializers/view_records.h"
#include "game/serialization/block_marker_records.h"
#include "game/serialization/camera_trigger_record.h"
#include "game/serialization/car_records.h"
#include "game/serialization/cargo_records.h"
#include "game/serialization/coin_record.h"
#include "game/serialization/factory_records.h"
#include "game/serialization/skin_records.h"
#include "game/serialization/mechanism_records.h"
#include "game/serialization/particle_records.h"
#include "game/serialization/lucky_box_record.h"
#include "game/serialization/tutorial_records.h"
#include "tools/content/stored_values.h"

namespace Tolvar::Tools {

namespace {

// Builds one table row. The record type R is fixed when the template is instantiated, so rows for
// different records all end up with the same plain function signature and can sit in one vector.
// The name is moved into the row and is used only for lookup; it is not tied to R in any way, so
// pairing a name with the wrong record still compiles, as long as that type is a Record.
template <Record R>
ComponentRecordKind Kind(std::string name) {
    // The lambda must stay free of captures, since only then does it convert to the function
    // pointer that ComponentRecordKind holds. That is why the kind arrives as an argument instead
    // of being remembered from name. A fresh StoredValues is made on each call, so values read for
    // one component cannot leak into the next one of the same kind.
    return {std::move(name), [](SourceFields& values, const std::string& kind) {
                StoredValues<R> stored;
                stored.Read(values, kind);
                return stored.ToJson();
            }};
}

// To support another kind, include its record's header and add one row with the full name. Names
// must be unique, because the lookup stops at the first match and a second row with the same name
// would not be reached. The order of the rows has no other effect.
const std::vector<ComponentRecordKind>& Kinds() {
    // Built on the first call, not at program start, so it does not depend on the order in which
    // other static objects are set up. Several names may share a record: Node, StartGate, Remover,
    // Tree and LuckyBoxSpawnPoint all use NodeRecord and differ by name alone. The prefixes are
    // not uniform either, as Node sits under Tolvar.Entities and GravityScale directly under
    // Tolvar.Application, so copy a name whole rather than building it from a pattern.
    static const std::vector<ComponentRecordKind> kinds = {
        Kind<TransformData>("Engine.Transform"),
        Kind<BoxColliderRecord>("Engine.BoxCollider"),
        Kind<SphereColliderRecord>("Engine.SphereCollider"),
        Kind<CapsuleColliderRecord>("Engine.CapsuleCollider"),
        Kind<MeshColliderRecord>("Engine.MeshCollider"),
        Kind<RigidbodyRecord>("Engine.Rigidbody"),
        Kind<WheelColliderRecord>("Engine.WheelCollider"),
        Kind<FixedJointRecord>("Engine.FixedJoint"),
        Kind<HingeJointRecord>("Engine.HingeJoint"),
        Kind<CharacterJointRecord>("Engine.CharacterJoint"),
        Kind<ConfigurableJointRecord>("Engine.ConfigurableJoint"),
        Kind<MeshFilterRecord>("Engine.MeshFilter"),
        Kind<MeshRendererRecord>("Engine.MeshRenderer"),
        Kind<LightRecord>("Engine.Light"),
        Kind<SpriteRendererRecord>("Engine.SpriteRenderer"),
        Kind<TrailRendererRecord>("Engine.TrailRenderer"),
        Kind<ParticleSystemRendererRecord>("Engine.ParticleSystemRenderer"),
        Kind<ParticleSystemRecord>("Engine.ParticleSystem"),
        Kind<TextMeshRecord>("Engine.TextMesh"),
        Kind<CameraRecord>("Engine.Camera"),
        Kind<CanvasRecord>("Engine.Canvas"),
        Kind<Application::BlockInfoRecord>("Tolvar.Application.Generation.BlockInfo"),
        Kind<Application::RotaryBlockInfoRecord>("Tolvar.Application.Generation.RotaryBlockInfo"),
        Kind<Application::FinishBlockInfoRecord>("Tolvar.Application.Generation.FinishBlockInfo"),
        Kind<Application::ScenarioBlockInfoRecord>("Tolvar.Application.Generation.ScenarioBlockInfo"),
        Kind<Application::NodeRecord>("Tolvar.Entities.Node"),
        Kind<Application::NodeRecord>("Tolvar.Application.Entities.StartGate"),
        Kind<Application::NodeRecord>("Tolvar.Application.Entities.Remover"),
        Kind<Application::CreaterRecord>("Tolvar.Application.Entities.Creater"),
        Kind<Application::NodeRecord>("Tolvar.Application.Entities.Tree"),
        Kind<Application::CarRecord>("Tolvar.Application.Entities.Car"),
        Kind<Application::CarCabrioletRecord>("Tolvar.Application.Entities.CarCabriolet"),
        Kind<Application::CarPoliceRecord>("Tolvar.Application.Entities.CarPolice"),
        Kind<Application::ShaftRecord>("Tolvar.Application.Entities.Shaft"),
        Kind<Application::WheelRecord>("Tolvar.Application.Entities.Wheel"),
        Kind<Application::CargoRecord>("Tolvar.Application.Entities.Cargo"),
        Kind<Application::CargoBlowableRecord>("Tolvar.Application.Entities.CargoBlowable"),
        Kind<Application::FinishTubeRecord>("Tolvar.Application.Entities.FinishTube"),
        Kind<Application::StarCellRecord>("Tolvar.Application.Entities.StarCell"),
        Kind<Application::FinishFactoryProgressRecord>("Tolvar.Application.Entities.FinishFactoryProgress"),
        Kind<Application::CoinRecord>("Tolvar.Application.Entities.Coin"),
        Kind<Application::FactoryRolletRecord>("Tolvar.Application.Entities.FactoryRollet"),
        Kind<Application::FactoryRolletNewCarRecord>("Tolvar.Application.Entities.FactoryRolletNewCar"),
        Kind<Application::FactoryRolletChestRoomRecord>("Tolvar.Application.Entities.FactoryRolletChestRoom"),
        Kind<Application::ParticleRolletRecord>("Tolvar.Application.Entities.ParticleRollet"),
        Kind<Application::FactoryCommingSoonPlateRecord>("Tolvar.Application.Entities.FactoryCommingSoonPlate"),
        Kind<Application::FactoryRaceRecord>("Tolvar.Application.Entities.FactoryRace"),
        Kind<Application::CarSkinControllerRecord>("Tolvar.Application.Entities.CarSkinController"),
        Kind<Application::CarSkinParticleControllerRecord>("Tolvar.Application.Entities.CarSkinParticleController"),
        Kind<Application::ArrowRoadPartRecord>("Tolvar.Application.Entities.ArrowRoadPart"),
        Kind<Application::CollapseBridgePartRecord>("Tolvar.Application.Entities.CollapseBridgePart"),
        Kind<Application::CollapseBridgeRecord>("Tolvar.Application.Entities.CollapseBridge"),
        Kind<Application::DrawBridgeRecord>("Tolvar.Application.Entities.DrawBridge"),
        Kind<Application::DynamicPlatformRecord>("Tolvar.Application.Entities.DynamicPlatform"),
        Kind<Application::ExplosionBarierRecord>("Tolvar.Application.Entities.ExplosionBarier"),
        Kind<Application::GravityScaleRecord>("Tolvar.Application.GravityScale"),
        Kind<Application::HorizontalLiftRecord>("Tolvar.Application.Entities.HorizontalLift"),
        Kind<Application::LiftRecord>("Tolvar.Application.Entities.Lift"),
        Kind<Application::LaunchLightRecord>("Tolvar.Application.Entities.LaunchLight"),
        Kind<Application::LoopRecord>("Tolvar.Application.Entities.Loop"),
        Kind<Application::PushButtonRecord>("Tolvar.Application.Entities.PushButton"),
        Kind<Application::RaftPartRecord>("Tolvar.Application.Entities.RaftPart"),
        Kind<Application::RaftRecord>("Tolvar.Application.Entities.Raft"),
        Kind<Application::SandEffectRecord>("Tolvar.Application.Entities.SandEffect"),
        Kind<Application::ScalableChildRecord>("Tolvar.Application.Entities.ScalableChild"),
        Kind<Application::WaveRoadRecord>("Tolvar.Application.Entities.WaveRoad"),
        Kind<Application::CameraTriggerRecord>("Tolvar.Application.Entities.CameraTrigger"),
        Kind<Application::TutorialTriggerRecord>("Tolvar.Application.Entities.Tutorial.TutorialTrigger"),
        Kind<Application::TutorialStopRecord>("Tolvar.Application.Entities.Tutorial.TutorialStop"),
        Kind<Application::CarTubeParticlesControllerRecord>(
            "Tolvar.Application.Entities.CarTubeParticlesController"),
        Kind<Application::ParticleSmokeRecord>("Tolvar.Application.Entities.ParticleSmoke"),
        Kind<Application::LuckyBoxRecord>("Tolvar.Application.Entities.LuckyBox"),
        Kind<Application::NodeRecord>("Tolvar.Application.Entities.LuckyBoxSpawnPoint"),
    };
    return kinds;
}

}  // namespace

// The comparison is exact and case-sensitive on the whole name: "Engine.Light" is found, while
// "Light" or "engine.light" gives nullptr, so the caller has to test the result before calling
// read. The pointer refers to an element of the static table, which is not resized after it is
// built, so it may be kept until the program ends and must not be deleted.
const ComponentRecordKind* FindComponentRecord(const std::string& kind) {
    for (const ComponentRecordKind& k : Kinds())
        if (k.kind == kind)
            return &k;
    return nullptr;
}

}  // namespace Tolvar::Tools
