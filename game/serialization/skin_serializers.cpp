/*
 * Loads the skin settings asset for car skin controllers and fills the two skin components from
 * their records. The controller's serializer works in sequence: ReadJson stores the values and the
 * source name, Load turns the path into a settings pointer, and Deserialize hands that pointer to
 * the component. Load also calls RegisterSkinKinds, so the asset loader is in place before it is
 * used.
 */
#include "game/serialization/skin_serializers.h"

#include <typeindex>

#include "engine/core/kind.h"
#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"
#include "engine/resources/resources.h"
#include "framework/helpers/data_error.h"
#include "framework/serialization/serializers/record_apply.h"
#include "framework/settings/data_asset.h"
#include "game/entities/skins/car_skin_controller.h"
#include "game/entities/skins/car_skin_particle_controller.h"
#include "game/settings/car_skin_settings.h"

namespace Tolvar::Application {

// Needs ReadJson to have run, since the path and the source named in the errors both come from
// there.
void CarSkinControllerSerializer::Load() {
    if (skinSettingsPath.empty())
        throw DataError(source, "skinSettingsPath",
                        "is empty: a skin controller needs its CarSkinSettings asset");
    // Must precede the Load call below, because it registers the loader and the CarSkinSettings
    // class.
    RegisterSkinKinds();
    auto* asset = Engine::Resources::Load<DataAsset>(skinSettingsPath);
    if (!asset)
        throw DataError(source, "skinSettingsPath", "names no asset: " + skinSettingsPath);
    // The asset is loaded as the base DataAsset and narrowed here, so a missing asset and one of
    // the wrong class give different errors. On a pointer, dynamic_cast yields null instead of
    // throwing.
    skinSettings = dynamic_cast<Settings::CarSkinSettings*>(asset);
    if (!skinSettings)
        throw DataError(source, "skinSettingsPath", skinSettingsPath + " is not a CarSkinSettings asset");
    // An asset that is already initialised is left as it is.
    if (!skinSettings->IsInitialized())
        skinSettings->Initialize();
}

// Passes on the pointer obtained by Load; before Load or after Unload it is null.
void CarSkinControllerSerializer::Deserialize(Engine::Component& component) {
    auto& controller = static_cast<Entities::CarSkinController&>(component);
    ApplyBehaviourFields(controller, *this);
    controller.skinSettings = skinSettings;
    ResolveInto(wheels, controller.wheels);
    // Absent optional parts come out as null pointers.
    controller.leftGlass = Resolve<Engine::MeshFilter>(leftGlass);
    controller.rightGlass = Resolve<Engine::MeshFilter>(rightGlass);
    controller.tube = Resolve<Engine::MeshFilter>(tube);
    controller.bumperFront = Resolve<Engine::MeshFilter>(bumperFront);
    controller.bumperBack = Resolve<Engine::MeshFilter>(bumperBack);
}

// There is no entity step because the record has no EntityFields.
void CarSkinParticleControllerSerializer::Deserialize(Engine::Component& component) {
    auto& controller = static_cast<Entities::CarSkinParticleController&>(component);
    ApplyBehaviourFields(controller, *this);
    ResolveInto(wheelsParticles, controller.wheelsParticles);
    ResolveInto(bumperParticles, controller.bumperParticles);
    ResolveInto(glassParticles, controller.glassParticles);
    ResolveInto(tubeParticles, controller.tubeParticles);
}

namespace {
// Looks the type up first, so a repeated call does nothing.
template <class TComponent>
void RegisterKind() {
    if (!Engine::ComponentKinds::Find(std::type_index(typeid(TComponent))))
        Engine::ComponentKinds::Register<TComponent>();
}
}  // namespace

// Runs on each Load of a controller description; the two DataAssets calls have no check here and
// so must tolerate repetition.
void RegisterSkinKinds() {
    RegisterKind<Entities::CarSkinController>();
    RegisterKind<Entities::CarSkinParticleController>();
    RegisterKind<Entities::ParticleUpgradeWheel>();
    RegisterKind<Entities::ParticleUpgradeBumper>();
    RegisterKind<Entities::ParticleUpgradeBumperCar9>();
    RegisterKind<Entities::ParticleUpgradeGlass>();
    RegisterKind<Entities::ParticleUpgradeTube>();
    DataAssets::RegisterLoader();
    DataAssets::Register<Settings::CarSkinSettings>();
}

}  // namespace Tolvar::Application
