/*
 * Copies the records of the factory's doors, glow and signs into their entities, and registers the
 * family's component kinds. The three door classes share one templated Deserialize, while the glow
 * and the signs have their own. Pairing serializers with entities is left to
 * RegisterGameSerializers, and the unchecked static_casts here rely on those pairs being right.
 */
#include "game/serialization/factory_serializers.h"

#include <typeindex>

#include "engine/core/kind.h"
#include "engine/render/text_mesh.h"
#include "framework/serialization/serializers/record_apply.h"
#include "game/entities/factory/character_garage.h"
#include "game/entities/factory/factory_rollet.h"
#include "game/entities/factory/factory_signs.h"

namespace Tolvar::Application {

// Each door kind is written through a FactoryRollet reference, so the new-car and chest-room doors
// have to derive from that class. this-> is needed because the base depends on TRecord.
template <class TRecord>
void FactoryRolletSerializerOf<TRecord>::Deserialize(Engine::Component& component) {
    auto& door = static_cast<Entities::FactoryRollet&>(component);
    ApplyBehaviourFields(door, *this);
    this->ResolveInto(this->rolletParticles, door.rolletParticles);
    this->ResolveInto(this->smokeParticles, door.smokeParticles);
    door.rolletOffsetY = this->rolletOffsetY;
    door.rollet = this->template Resolve<::Tolvar::Entities::Node>(this->rollet);
    ApplyEntityFields(door, *this);
}

// The template's body is visible only in this file, so these lines emit the code that other files
// link against. A door with a new record type needs its own line.
template class FactoryRolletSerializerOf<FactoryRolletRecord>;
template class FactoryRolletSerializerOf<FactoryRolletNewCarRecord>;
template class FactoryRolletSerializerOf<FactoryRolletChestRoomRecord>;

void ParticleRolletSerializer::Deserialize(Engine::Component& component) {
    auto& glow = static_cast<Entities::ParticleRollet&>(component);
    ApplyBehaviourFields(glow, *this);
    // Each settings group is assigned as a whole, so a field added to RolletParticleSettings needs
    // no extra line here.
    glow.openRolletSettings = openRolletSettings;
    glow.closeRolletSettings = closeRolletSettings;
    ApplyEntityFields(glow, *this);
}

void FactoryCommingSoonPlateSerializer::Deserialize(Engine::Component& component) {
    auto& plate = static_cast<Entities::FactoryCommingSoonPlate&>(component);
    ApplyBehaviourFields(plate, *this);
    ApplyEntityFields(plate, *this);
}

void FactoryRaceSerializer::Deserialize(Engine::Component& component) {
    auto& race = static_cast<Entities::FactoryRace&>(component);
    ApplyBehaviourFields(race, *this);
    race.textRace = Resolve<Engine::TextMesh>(textRace);
    ApplyEntityFields(race, *this);
}

namespace {
// Skips a kind that is already known, so RegisterFactoryKinds can be called again without
// registering it twice.
template <class TComponent>
void RegisterKind() {
    if (!Engine::ComponentKinds::Find(std::type_index(typeid(TComponent))))
        Engine::ComponentKinds::Register<TComponent>();
}
}  // namespace

void RegisterFactoryKinds() {
    RegisterKind<Entities::FactoryRollet>();
    RegisterKind<Entities::FactoryRolletNewCar>();
    RegisterKind<Entities::FactoryRolletChestRoom>();
    RegisterKind<Entities::ParticleRollet>();
    RegisterKind<Entities::ParticleRolletSmoke>();
    RegisterKind<Entities::FactoryCommingSoonPlate>();
    RegisterKind<Entities::FactoryRace>();
    RegisterKind<Entities::CharacterGarage>();
}

}  // namespace Tolvar::Application
