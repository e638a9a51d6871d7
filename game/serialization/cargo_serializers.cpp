/*
 * Copies the records of the load and the delivery pieces into their entities and registers the
 * classes involved. The Deserialize methods share one order: behaviour fields, the class's own
 * values and resolved references, then the node's flags. They cast with static_cast, which checks
 * nothing at run time, so they depend on RegisterCargoSerializers pairing each serializer with the
 * right entity class.
 */
#include "game/serialization/cargo_serializers.h"

#include "engine/core/kind.h"
#include "engine/render/renderer.h"
#include "engine/render/text_mesh.h"
#include "framework/serialization/serializers/record_apply.h"
#include "framework/serialization/serializers_manager.h"
#include "game/entities/cargo/cargo.h"
#include "game/entities/cargo/finish_factory_progress.h"
#include "game/entities/cargo/finish_tube.h"
#include "game/entities/particle.h"

namespace Tolvar::Application {

using ::Tolvar::Entities::Node;

void CargoSerializer::Deserialize(Engine::Component& component) {
    auto& cargo = static_cast<Entities::Cargo&>(component);
    ApplyBehaviourFields(cargo, *this);
    ApplyEntityFields(cargo, *this);
}

// The three numbers are copied as they are, with no check that the minimum delay is below the
// maximum. A record left at its defaults gives a target of 10 and delays of 0.5 and 1.
void CargoBlowableSerializer::Deserialize(Engine::Component& component) {
    auto& cargo = static_cast<Entities::CargoBlowable&>(component);
    ApplyBehaviourFields(cargo, *this);
    cargo.explosionTarget = explosionTarget;
    cargo.explosionDelayMin = explosionDelayMin;
    cargo.explosionDelayMax = explosionDelayMax;
    ApplyEntityFields(cargo, *this);
}

void FinishTubeSerializer::Deserialize(Engine::Component& component) {
    auto& tube = static_cast<Entities::FinishTube&>(component);
    ApplyBehaviourFields(tube, *this);
    tube.pickupCargoPoint = Resolve<Node>(pickupCargoPoint);
    tube.spawnBeforeGlassPoint = Resolve<Node>(spawnBeforeGlassPoint);
    tube.removeAfterGlassPoint = Resolve<Node>(removeAfterGlassPoint);
    tube.throat = Resolve<Node>(throat);
    // The list goes through ResolveInto, which fills the entity's own container, while the single
    // references above are assigned one by one.
    ResolveInto(stars, tube.stars);
    ApplyEntityFields(tube, *this);
}

void StarCellSerializer::Deserialize(Engine::Component& component) {
    auto& cell = static_cast<Entities::StarCell&>(component);
    ApplyBehaviourFields(cell, *this);
    cell.star = Resolve<Node>(star);
    cell.starParticle = Resolve<Entities::Particle>(starParticle);
    cell.starMeshRenderer = Resolve<Engine::MeshRenderer>(starMeshRenderer);
    ApplyEntityFields(cell, *this);
}

void FinishFactoryProgressSerializer::Deserialize(Engine::Component& component) {
    auto& board = static_cast<Entities::FinishFactoryProgress&>(component);
    ApplyBehaviourFields(board, *this);
    board.progress = Resolve<Node>(progress);
    board.textPercents = Resolve<Engine::TextMesh>(textPercents);
    ApplyEntityFields(board, *this);
}

namespace {
// Registers the kind without looking it up first. On a second boot the early return in
// RegisterGameSerializers keeps this from running again.
template <class TSerializer, class TComponent>
void Add(std::string_view serializerClassName) {
    Engine::ComponentKinds::Register<TComponent>();
    SerializersManager::RegisterFor<TSerializer, TComponent>(serializerClassName);
}
}  // namespace

// A new cargo piece needs its line here, with the serializer and the entity class that its
// Deserialize casts to; a mismatched pair would still compile.
void RegisterCargoSerializers() {
    Add<CargoBlowableSerializer, Entities::CargoBlowable>("CargoBlowableSerializer");
    Add<CargoSerializer, Entities::Cargo>("CargoSerializer");
    Add<FinishFactoryProgressSerializer, Entities::FinishFactoryProgress>("FinishFactoryProgressSerializer");
    Add<FinishTubeSerializer, Entities::FinishTube>("FinishTubeSerializer");
    Add<StarCellSerializer, Entities::StarCell>("StarCellSerializer");
}

}  // namespace Tolvar::Application
