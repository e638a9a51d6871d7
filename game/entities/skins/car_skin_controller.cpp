#include "game/entities/skins/car_skin_controller.h"

#include "engine/core/layers.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/render/renderer.h"
#include "framework/serialization/poolable_block.h"
#include "game/entities/car/car.h"
#include "game/entities/particles/car_tube_particles_controller.h"
#include "game/entities/skins/skin_upgrades.h"
#include "game/settings/car_skin_settings.h"

namespace Tolvar::Application::Entities {

namespace {

using Elements = std::vector<Settings::CarSkinSettings::SkinElement>;

void Show(Engine::MeshFilter* holder, const Elements& elements, int32_t level) {
    if (!holder || level < 0 || static_cast<size_t>(level) >= elements.size())
        return;
    holder->sharedMesh = elements[static_cast<size_t>(level)].mesh;
}

}  // namespace

void CarSkinController::SetSkin(int32_t wheelIndex, int32_t glassIndex, int32_t tubeIndex,
                                int32_t bumperIndex) {
    currentTubeIndex = tubeIndex;
    if (!skinSettings)
        return;
    for (Engine::MeshFilter* wheel : wheels) Show(wheel, skinSettings->wheelElements, wheelIndex);
    Show(leftGlass, skinSettings->leftGlassElements, glassIndex);
    Show(rightGlass, skinSettings->rightGlassElements, glassIndex);
    Show(tube, skinSettings->tubeElements, tubeIndex);
    Show(bumperFront, skinSettings->bumpersFrontElements, bumperIndex);
    Show(bumperBack, skinSettings->bumpersBackElements, bumperIndex);
}

void CarSkinController::SetSkin(const SkinUpgrades& upgrades) {
    SetSkin(upgrades.GetWheelIndex(), upgrades.GetGlassIndex(), upgrades.GetTubeIndex(),
            upgrades.GetBumperIndex());
}

void CarSkinController::SetLayerRecursively(Engine::SceneObject& root, int layer) {
    root.SetLayer(layer);
    for (Engine::Transform* child : root.GetTransform().Children())
        SetLayerRecursively(child->Object(), layer);
}

void CarSkinController::InitializeTubeParticles() {
    ClearTubeParticles();
    const SerializedBlockData* data =
        skinSettings ? skinSettings->GetTubeAdditionBlock(currentTubeIndex) : nullptr;
    if (!data)
        return;
    Engine::Transform& own = GetTransform();
    PoolableBlock* block = PoolableBlock::Create(own.Position(), own.EulerAngles(), *data);
    Car* car = GetComponent<Car>();
    if (car && car->bodies)
        block->GetTransform().SetParent(&car->bodies->GetTransform(), true);
    else
        block->GetTransform().SetParent(&own, true);
    SetLayerRecursively(block->Object(), Object().Layer());
    additionalTubeBlock = block;
}

void CarSkinController::ClearTubeParticles() {
    if (!additionalTubeBlock)
        return;
    PoolableBlock* block = additionalTubeBlock;
    additionalTubeBlock = nullptr;
    SetLayerRecursively(block->Object(), Engine::Layers::NameToLayer(defaultLayerName));
    block->GetTransform().SetParent(nullptr, true);
    if (block->isCreated)
        block->Destroy();
}

CarTubeParticlesController* CarSkinController::GetTubeParticlesController() const {
    return additionalTubeBlock
               ? additionalTubeBlock->Object().GetComponentInChildren<CarTubeParticlesController>(true)
               : nullptr;
}

}  // namespace Tolvar::Application::Entities
