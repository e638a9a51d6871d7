#pragma once
// The two ways a skeleton is shown: SkeletonAnimation in the world (fills a mesh drawn by the
// object's MeshRenderer) and SkeletonGraphic in the interface (quads in its rectangle's space).
// Both advance with scaled frame time in Update and pose in LateUpdate.
#include <string>

#include "engine/core/mesh.h"
#include "engine/render/material.h"
#include "engine/skeletal/skeleton_instance.h"
#include "engine/ui/graphic.h"

namespace Engine {

class SkeletonAnimation : public Component {
public:
    SkeletonData* skeletonData = nullptr;
    std::string initialSkinName;
    std::string animationName;  // played on track 0 at start when set
    bool loop = false;
    float timeScale = 1.0f;
    float unitsPerPixel = 0.01f;  // skeleton units (pixels) to metres

    // Rebuilds the skeleton from skeletonData (also done on Awake).
    void Initialize();
    Skeleton* GetSkeleton() const { return instance.GetSkeleton(); }
    AnimationState* GetAnimationState() const { return instance.GetAnimationState(); }
    const Mesh& GetMesh() const { return mesh; }
    Material& GetMaterial() { return material; }

    void Awake() override;
    void Update() override;
    void LateUpdate() override;

private:
    SkeletonInstance instance;
    Mesh mesh;
    Material material{"Sprite"};
};

class SkeletonGraphic : public Graphic {
public:
    SkeletonData* skeletonData = nullptr;
    std::string initialSkinName;
    std::string animationName;
    bool loop = false;
    float timeScale = 1.0f;
    float scale = 1.0f;  // skeleton units to interface pixels; the origin is the rectangle's pivot

    void Initialize();
    Skeleton* GetSkeleton() const { return instance.GetSkeleton(); }
    AnimationState* GetAnimationState() const { return instance.GetAnimationState(); }

    void Awake() override;
    void Update() override;
    void LateUpdate() override;
    void Populate(const UiDrawContext& context) override;

private:
    SkeletonInstance instance;
};

// SkeletonData from ".json" files (its "skeleton.texture" loads through the store too).
void RegisterSkeletalResourceLoaders();
// Makes SkeletonAnimation and SkeletonGraphic known by name.
void RegisterSkeletalComponents();

}  // namespace Engine
