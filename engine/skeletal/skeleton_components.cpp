/*
 * Puts an animated skeleton on screen in two ways: SkeletonAnimation rebuilds a mesh for a
 * MeshRenderer, and SkeletonGraphic emits quads into the interface. Both hold an `instance`
 * pairing a Skeleton with its AnimationState, advance time in Update and pose in LateUpdate, so
 * what is drawn follows the time reached in the last Update. The registration functions make both
 * components and the JSON loader for SkeletonData known to the engine.
 */
#include "engine/skeletal/skeleton_components.h"

#include "engine/core/scene_object.h"
#include "engine/core/texture.h"
#include "engine/core/time.h"
#include "engine/render/renderer.h"
#include "engine/resources/resources.h"

namespace Engine {

void SkeletonInstance::Initialize(const SkeletonData& data, std::string_view skin, std::string_view animation,
                                  bool loop) {
    skeleton = std::make_unique<Skeleton>(data);
    state = std::make_unique<AnimationState>(data);
    // The constructor chose attachments without a skin, so slots are reset once the skin is in
    // place. An unknown skin name leaves that first choice.
    if (!skin.empty() && skeleton->SetSkin(skin)) skeleton->SetSlotsToSetupPose();
    if (!animation.empty()) state->SetAnimation(0, animation, loop);
    Pose();
}

void SkeletonAnimation::Initialize() {
    if (!skeletonData) return;
    instance.Initialize(*skeletonData, initialSkinName, animationName, loop);
    material.blend = BlendMode::Alpha;
    material.doubleSided = true;
    material.renderQueue = 3000;
    material.SetTexture("_BaseMap", skeletonData->texture);
    instance.GetSkeleton()->FillMesh(mesh, unitsPerPixel);
}

void SkeletonAnimation::Awake() {
    MeshFilter* filter = Object().GetComponent<MeshFilter>();
    if (!filter) filter = &Object().AddComponent<MeshFilter>();
    // Hands out the address of this component's own mesh, as is done with the material below, so
    // later refills need no new assignment; the component must stay at its address while they are
    // in use.
    filter->sharedMesh = &mesh;
    MeshRenderer* renderer = Object().GetComponent<MeshRenderer>();
    if (!renderer) renderer = &Object().AddComponent<MeshRenderer>();
    renderer->SetSharedMaterial(&material);
    renderer->shadowCastingMode = ShadowCastingMode::Off;
    Initialize();
}

void SkeletonAnimation::Update() {
    if (AnimationState* s = instance.GetAnimationState()) {
        // Copied on each call, so a change to the component's timeScale takes effect at the next
        // Update.
        s->SetTimeScale(timeScale);
        instance.Update(Time::DeltaTime());
    }
}

void SkeletonAnimation::LateUpdate() {
    if (!instance.IsValid()) return;
    instance.Pose();
    instance.GetSkeleton()->FillMesh(mesh, unitsPerPixel);
}

void SkeletonGraphic::Initialize() {
    if (skeletonData) instance.Initialize(*skeletonData, initialSkinName, animationName, loop);
}

void SkeletonGraphic::Awake() {
    Graphic::Awake();
    Initialize();
}

void SkeletonGraphic::Update() {
    if (AnimationState* s = instance.GetAnimationState()) {
        s->SetTimeScale(timeScale);
        instance.Update(Time::DeltaTime());
    }
}

void SkeletonGraphic::LateUpdate() { instance.Pose(); }

void SkeletonGraphic::Populate(const UiDrawContext& context) {
    const Skeleton* skeleton = instance.GetSkeleton();
    if (!skeleton) return;
    for (const Slot& slot : skeleton->Slots()) {
        Vector2 corners[4];
        if (!skeleton->AttachmentCorners(slot, corners)) continue;
        // Only scaled here; no origin is added, unlike in FillDrawList.
        for (Vector2& p : corners) p = p * scale;
        const RegionAttachment& a = *slot.attachment;
        const Vector2 uv[4] = {{a.uvMin.x, a.uvMin.y}, {a.uvMax.x, a.uvMin.y}, {a.uvMax.x, a.uvMax.y},
                               {a.uvMin.x, a.uvMax.y}};
        context.AddQuad(corners, uv, color * skeleton->color * slot.color * a.color, skeleton->Data().texture);
    }
}

void RegisterSkeletalResourceLoaders() {
    Resources::RegisterLoader<SkeletonData>(
        {".json"},
        [](const ResourceFile& file) -> std::unique_ptr<Asset> {
            auto data = SkeletonData::FromJson(file.Text(), file.filePath);
            if (!data->texturePath.empty()) {
                data->texture = Resources::Load<Texture>(data->texturePath);
                // A file may name no texture, but one whose named texture does not load fails as a
                // whole rather than giving a skeleton without images.
                if (!data->texture)
                    throw ResourceError(file.filePath, "skeleton.texture: no texture at " + data->texturePath);
            }
            return data;
        },
        {}, "SkeletonData");
}

void RegisterSkeletalComponents() {
    ComponentKinds::Register<SkeletonAnimation>();
    ComponentKinds::Register<SkeletonGraphic>();
}

}  // namespace Engine
