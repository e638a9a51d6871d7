/*
 * Puts the chosen meshes on a car's wheels, glass, tube and bumpers, then folds the body and its
 * five parts into one mesh where they can be drawn together. SetSkin merges last, because a merge
 * is looked up by the meshes the parts hold at that moment. Merges are shared between cars through
 * one process-wide map, while each controller keeps ownBodyMesh so it can return to separate
 * parts. The tube index stored by SetSkin also picks the particle block that
 * InitializeTubeParticles hangs on the car.
 */
#include "game/entities/skins/car_skin_controller.h"

#include <array>
#include <map>
#include <memory>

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

// A level outside the list, such as -1, or 3 in a list of three, leaves the current mesh in place.
void Show(Engine::MeshFilter* holder, const Elements& elements, int32_t level) {
    if (!holder || level < 0 || static_cast<size_t>(level) >= elements.size())
        return;
    holder->sharedMesh = elements[static_cast<size_t>(level)].mesh;
}

// Merged bodies by the meshes they hold: a combination is made once and drawn by every car
// showing it (the renderer keeps one copy of it).
using BodyKey = std::array<const Engine::Mesh*, 6>;
using Bodies = std::map<BodyKey, std::unique_ptr<Engine::Mesh>>;

// A mesh a merge was made from is going: the merge goes too, so a new mesh at its address never
// meets it.
void ForgetMergesOf(const Engine::Asset& asset, void* context) {
    // One mesh can be part of several merges, so the whole map is searched rather than a single
    // key.
    auto& bodies = *static_cast<Bodies*>(context);
    std::erase_if(bodies, [&](const auto& entry) {
        for (const Engine::Mesh* m : entry.first)
            if (m == &asset)
                return true;
        return false;
    });
}

// Never torn down: the merges live as long as the process (their release would call back into it).
Bodies& MergedBodies() {
    // A local static is initialised once, so the listener is registered once, with the map as its
    // context.
    static Bodies* bodies = [] {
        auto* made = new Bodies;
        Engine::Asset::AddReleaseListener(&ForgetMergesOf, made);
        return made;
    }();
    return *bodies;
}

// A merged mesh is drawn with the body's material, shadow settings and layer, so a part that
// differs in any of them has to stay separate. A property block on either side also rules it out,
// as its values belong to one renderer alone.
bool SameLook(const Engine::MeshRenderer& a, const Engine::MeshRenderer& b) {
    return a.SharedMaterial() == b.SharedMaterial() && a.sharedMaterials.size() == 1 &&
           b.sharedMaterials.size() == 1 && a.shadowCastingMode == b.shadowCastingMode &&
           a.receiveShadows == b.receiveShadows && !a.HasPropertyBlock() && !b.HasPropertyBlock() &&
           a.Object().Layer() == b.Object().Layer();
}

}  // namespace

void CarSkinController::SetSkin(int32_t wheelIndex, int32_t glassIndex, int32_t tubeIndex,
                                int32_t bumperIndex) {
    // Stored before the settings check, since InitializeTubeParticles reads it later.
    currentTubeIndex = tubeIndex;
    if (!skinSettings)
        return;
    for (Engine::MeshFilter* wheel : wheels) Show(wheel, skinSettings->wheelElements, wheelIndex);
    Show(leftGlass, skinSettings->leftGlassElements, glassIndex);
    Show(rightGlass, skinSettings->rightGlassElements, glassIndex);
    Show(tube, skinSettings->tubeElements, tubeIndex);
    Show(bumperFront, skinSettings->bumpersFrontElements, bumperIndex);
    Show(bumperBack, skinSettings->bumpersBackElements, bumperIndex);
    MergeBody();
}

// Works again on a body already merged: after a bumper change it starts from ownBodyMesh, builds a
// new key and finds or makes the matching merge. It is all or nothing, so one part that does not
// qualify leaves all five drawing themselves.
void CarSkinController::MergeBody() {
    Engine::MeshFilter* parts[5] = {leftGlass, rightGlass, tube, bumperFront, bumperBack};
    // The body is taken to be the left glass's parent, so without a left glass nothing below runs.
    Engine::Transform* bodyTransform = parts[0] ? parts[0]->GetTransform().Parent() : nullptr;
    auto* bodyFilter = bodyTransform ? bodyTransform->Object().GetComponent<Engine::MeshFilter>() : nullptr;
    auto* bodyRenderer =
        bodyTransform ? bodyTransform->Object().GetComponent<Engine::MeshRenderer>() : nullptr;
    if (!bodyFilter || !bodyRenderer)
        return;
    // The body's own mesh: what it held before the first merge (or was given since).
    bool merged = false;
    // A mesh found in the map is a merge, not the body's own. Recording it as ownBodyMesh would
    // bake the old parts into the next merge.
    for (const auto& [key, mesh] : MergedBodies())
        if (mesh.get() == bodyFilter->sharedMesh)
            merged = true;
    if (!merged)
        ownBodyMesh = bodyFilter->sharedMesh;
    // Slot 0 is the body and slots 1 to 5 follow the order of parts, so the same mesh in a
    // different slot makes a different key.
    BodyKey key{ownBodyMesh};
    bool mergeable = ownBodyMesh != nullptr && ownBodyMesh->subMeshes.size() == 1 && bodyRenderer->Enabled();
    // Stops at the first part that fails and leaves later slots null; such a partial key is never
    // looked up, because the unmergeable case returns first.
    for (int i = 0; i < 5 && mergeable; ++i) {
        Engine::MeshFilter* part = parts[i];
        auto* renderer = part ? part->Object().GetComponent<Engine::MeshRenderer>() : nullptr;
        // Each part has to be a direct child of the body, since the merge places it by its local
        // transform alone.
        mergeable = part && renderer && part->sharedMesh && part->sharedMesh->subMeshes.size() == 1 &&
                    part->GetTransform().Parent() == bodyTransform && part->Object().ActiveSelf() &&
                    renderer->Enabled() && SameLook(*bodyRenderer, *renderer);
        key[static_cast<size_t>(i) + 1] = part ? part->sharedMesh : nullptr;
    }
    // Done in both cases, so parts hidden by an earlier merge show again once it no longer holds.
    // Turning off only the drawing leaves Enabled as it was, which the test above reads on the
    // next call.
    for (Engine::MeshFilter* part : parts)
        if (auto* renderer = part ? part->Object().GetComponent<Engine::MeshRenderer>() : nullptr)
            renderer->forceRenderingOff = mergeable;
    if (!mergeable) {
        if (ownBodyMesh)
            bodyFilter->sharedMesh = ownBodyMesh;
        return;
    }
    // Looking up a new key adds an empty entry, which is filled in place through the reference. A
    // later car with the same six meshes finds it ready.
    std::unique_ptr<Engine::Mesh>& mesh = MergedBodies()[key];
    if (!mesh) {
        mesh = std::make_unique<Engine::Mesh>();
        mesh->SetName(ownBodyMesh->Name() + " merged");
        std::vector<Engine::Mesh::CombineInstance> instances{
            {ownBodyMesh, Engine::Matrix4x4::Identity(), -1}};
        // Each part's local transform brings its vertices into the body's space; the body's own
        // mesh is there already, hence the identity.
        for (Engine::MeshFilter* part : parts)
            instances.push_back({part->sharedMesh,
                                 Engine::Matrix4x4::TRS(part->GetTransform().LocalPosition(),
                                                        part->GetTransform().LocalRotation(),
                                                        part->GetTransform().LocalScale()),
                                 -1});
        mesh->CombineMeshes(instances, true);
        mesh->RecalculateBounds();
        mesh->Pin();  // kept for the run: a car laid again uploads nothing
    }
    bodyFilter->sharedMesh = mesh.get();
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

// Needs SetSkin to have run, as it goes by currentTubeIndex. The old block is cleared first, so
// repeated calls leave one block at most, and none when the tube has no block data.
void CarSkinController::InitializeTubeParticles() {
    ClearTubeParticles();
    const SerializedBlockData* data =
        skinSettings ? skinSettings->GetTubeAdditionBlock(currentTubeIndex) : nullptr;
    if (!data)
        return;
    Engine::Transform& own = GetTransform();
    PoolableBlock* block = PoolableBlock::Create(own.Position(), own.EulerAngles(), *data);
    // Under bodies, when the car has it, the block follows that object's own movement and not just
    // the root's.
    Car* car = GetComponent<Car>();
    if (car && car->bodies)
        block->GetTransform().SetParent(&car->bodies->GetTransform(), true);
    else
        block->GetTransform().SetParent(&own, true);
    SetLayerRecursively(block->Object(), Object().Layer());
    additionalTubeBlock = block;
}

// Takes the car's layer and parent off the block before it is destroyed, so neither stays with it.
// The field is emptied first, so anything that looks at it during the destruction finds no block.
void CarSkinController::ClearTubeParticles() {
    if (!additionalTubeBlock)
        return;
    PoolableBlock* block = additionalTubeBlock;
    additionalTubeBlock = nullptr;
    SetLayerRecursively(block->Object(), Engine::Layers::NameToLayer(defaultLayerName));
    block->GetTransform().SetParent(nullptr, true);
    // A block that has already been destroyed elsewhere is not destroyed a second time.
    if (block->isCreated)
        block->Destroy();
}

// Null means either no block or a block without a controller, so callers have to check the result.
CarTubeParticlesController* CarSkinController::GetTubeParticlesController() const {
    return additionalTubeBlock
               ? additionalTubeBlock->Object().GetComponentInChildren<CarTubeParticlesController>(true)
               : nullptr;
}

}  // namespace Tolvar::Application::Entities
