#pragma once
// One posed instance of a SkeletonData: bone poses, slot states, the skin, and the geometry of
// its region attachments for the interface (DrawList2D) or the world (Mesh).
#include <string_view>
#include <vector>

#include "engine/core/draw_list_2d.h"
#include "engine/core/mesh.h"
#include "engine/skeletal/skeleton_data.h"

namespace Engine {

struct Bone {
    const BoneData* data = nullptr;
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
    // World affine transform: p' = (a p.x + b p.y + worldX, c p.x + d p.y + worldY).
    float a = 1, b = 0, c = 0, d = 1, worldX = 0, worldY = 0;

    Vector2 LocalToWorld(Vector2 p) const { return {a * p.x + b * p.y + worldX, c * p.x + d * p.y + worldY}; }
};

struct Slot {
    const SlotData* data = nullptr;
    const RegionAttachment* attachment = nullptr;
    Color color = Color::White();
};

class Skeleton {
public:
    explicit Skeleton(const SkeletonData& data);

    const SkeletonData& Data() const { return *data; }
    std::vector<Bone>& Bones() { return bones; }
    const std::vector<Bone>& Bones() const { return bones; }
    std::vector<Slot>& Slots() { return slots; }
    const std::vector<Slot>& Slots() const { return slots; }
    Bone* FindBone(std::string_view name);
    Slot* FindSlot(std::string_view name);

    // The skin whose attachments are used first (the default skin fills the gaps). Slots showing
    // an attachment switch to the new skin's attachment of the same name. False: no such skin.
    bool SetSkin(std::string_view name);
    const Skin* CurrentSkin() const { return skin; }
    // Attachment by name for a slot: the current skin, then the default skin.
    const RegionAttachment* GetAttachment(int slot, std::string_view name) const;
    // False when the slot or attachment does not exist (an empty name clears the slot).
    bool SetAttachment(std::string_view slot, std::string_view attachment);

    void SetToSetupPose();
    void SetBonesToSetupPose();
    void SetSlotsToSetupPose();
    void UpdateWorldTransform();

    // Placement of the root and a tint over everything. Negative scale flips.
    float x = 0, y = 0, scaleX = 1, scaleY = 1;
    Color color = Color::White();

    // Quads of the visible attachments in draw order, in skeleton units mapped by
    // `toScreen` (origin + p * scale); uses the data's texture.
    void FillDrawList(DrawList2D& list, Vector2 origin, float scale, const Rect* clip = nullptr) const;
    // The same quads as a mesh in the xy plane (units = skeleton units * scale); each later slot
    // sits `depthStep` nearer the viewer (-z). Reuses the mesh's storage.
    void FillMesh(Mesh& mesh, float scale, float depthStep = 0.001f) const;
    // World corners of a slot's attachment (bottom-left, bottom-right, top-right, top-left);
    // false when the slot shows nothing.
    bool AttachmentCorners(const Slot& slot, Vector2 out[4]) const;

private:
    const SkeletonData* data;
    const Skin* skin = nullptr;
    std::vector<Bone> bones;
    std::vector<Slot> slots;
};

}  // namespace Engine
