/*
 * Holds a skeleton's current pose and turns it into textured quads. Local bone values and slot
 * states are set first, by the setup-pose methods or by an animation; UpdateWorldTransform then
 * turns the local values into world transforms, and AttachmentCorners, FillDrawList and FillMesh
 * read those. A changed bone therefore shows only after the next UpdateWorldTransform, whereas a
 * changed slot or tint shows in the next fill.
 */
#include "engine/skeletal/skeleton.h"

#include <cmath>

#include "engine/core/mathf.h"

namespace Engine {

Skeleton::Skeleton(const SkeletonData& d) : data(&d) {
    bones.resize(d.bones.size());
    // Points into the data's own vectors, so the SkeletonData must outlive the skeleton and its
    // bones and slots must not be reallocated.
    for (size_t i = 0; i < bones.size(); ++i) bones[i].data = &d.bones[i];
    slots.resize(d.slots.size());
    for (size_t i = 0; i < slots.size(); ++i) slots[i].data = &d.slots[i];
    SetToSetupPose();
    UpdateWorldTransform();
}

Bone* Skeleton::FindBone(std::string_view name) {
    const int i = data->FindBone(name);
    return i < 0 ? nullptr : &bones[i];
}
Slot* Skeleton::FindSlot(std::string_view name) {
    const int i = data->FindSlot(name);
    return i < 0 ? nullptr : &slots[i];
}

const RegionAttachment* Skeleton::GetAttachment(int slot, std::string_view name) const {
    if (skin)
        if (const RegionAttachment* a = skin->Find(slot, name)) return a;
    if (const Skin* def = data->DefaultSkin()) return def->Find(slot, name);
    return nullptr;
}

bool Skeleton::SetSkin(std::string_view name) {
    const Skin* next = data->FindSkin(name);
    if (!next) return false;
    // Set before the loop because GetAttachment looks in the current skin. A slot whose attachment
    // name is found in neither this skin nor the default one keeps what it shows, and empty slots
    // stay empty.
    skin = next;
    for (size_t i = 0; i < slots.size(); ++i) {
        Slot& s = slots[i];
        if (!s.attachment) continue;
        if (const RegionAttachment* a = GetAttachment(static_cast<int>(i), s.attachment->name)) s.attachment = a;
    }
    return true;
}

bool Skeleton::SetAttachment(std::string_view slotName, std::string_view attachment) {
    const int i = data->FindSlot(slotName);
    if (i < 0) return false;
    if (attachment.empty()) {
        slots[i].attachment = nullptr;
        return true;
    }
    const RegionAttachment* a = GetAttachment(i, attachment);
    if (!a) return false;
    slots[i].attachment = a;
    return true;
}

void Skeleton::SetToSetupPose() {
    SetBonesToSetupPose();
    SetSlotsToSetupPose();
}

void Skeleton::SetBonesToSetupPose() {
    for (Bone& b : bones) {
        b.x = b.data->x;
        b.y = b.data->y;
        b.rotation = b.data->rotation;
        b.scaleX = b.data->scaleX;
        b.scaleY = b.data->scaleY;
    }
}

void Skeleton::SetSlotsToSetupPose() {
    for (size_t i = 0; i < slots.size(); ++i) {
        Slot& s = slots[i];
        s.color = s.data->color;
        // Looked up through the current skin, so calling this after SetSkin can fill slots that
        // the default skin leaves empty.
        s.attachment = s.data->attachment.empty() ? nullptr : GetAttachment(static_cast<int>(i), s.data->attachment);
    }
}

void Skeleton::UpdateWorldTransform() {
    // Each bone with a parent reads the parent's result from this same pass, so parents must come
    // before their children in the list.
    for (Bone& b : bones) {
        const float r = b.rotation * Mathf::Deg2Rad;
        const float cs = std::cos(r), sn = std::sin(r);
        const float la = cs * b.scaleX, lb = -sn * b.scaleY, lc = sn * b.scaleX, ld = cs * b.scaleY;
        float pa = scaleX, pb = 0, pc = 0, pd = scaleY, px = x, py = y;
        if (b.data->parent >= 0) {
            const Bone& p = bones[b.data->parent];
            pa = p.a;
            pb = p.b;
            pc = p.c;
            pd = p.d;
            px = p.worldX;
            py = p.worldY;
        }
        b.a = pa * la + pb * lc;
        b.b = pa * lb + pb * ld;
        b.c = pc * la + pd * lc;
        b.d = pc * lb + pd * ld;
        // The offset goes through the parent's axes: under an unscaled parent at (10, 0) turned 90
        // degrees, a child at x 5, y 0 lands at (10, 5).
        b.worldX = pa * b.x + pb * b.y + px;
        b.worldY = pc * b.x + pd * b.y + py;
    }
}

bool Skeleton::AttachmentCorners(const Slot& slot, Vector2 out[4]) const {
    const RegionAttachment* a = slot.attachment;
    if (!a) return false;
    const Bone& bone = bones[slot.data->bone];
    const float hw = a->width * 0.5f * a->scaleX, hh = a->height * 0.5f * a->scaleY;
    const float r = a->rotation * Mathf::Deg2Rad;
    const float cs = std::cos(r), sn = std::sin(r);
    const Vector2 local[4] = {{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}};
    for (int i = 0; i < 4; ++i) {
        // Scale is already in the half sizes; the attachment's rotation comes next, then its
        // offset, and the bone's transform last.
        const Vector2 p(a->x + local[i].x * cs - local[i].y * sn, a->y + local[i].x * sn + local[i].y * cs);
        out[i] = bone.LocalToWorld(p);
    }
    return true;
}

namespace {
void CornerUvs(const RegionAttachment& a, Vector2 uv[4]) {
    // Same corner order as AttachmentCorners; the two must change together or the image is
    // mirrored or twisted on the quad.
    uv[0] = {a.uvMin.x, a.uvMin.y};
    uv[1] = {a.uvMax.x, a.uvMin.y};
    uv[2] = {a.uvMax.x, a.uvMax.y};
    uv[3] = {a.uvMin.x, a.uvMax.y};
}
}  // namespace

void Skeleton::FillDrawList(DrawList2D& list, Vector2 origin, float scale, const Rect* clip) const {
    for (const Slot& slot : slots) {
        Vector2 corners[4], uv[4];
        if (!AttachmentCorners(slot, corners)) continue;
        for (Vector2& p : corners) p = origin + p * scale;
        CornerUvs(*slot.attachment, uv);
        const Color c = color * slot.color * slot.attachment->color;
        list.AddQuad(corners, uv, c.ToRgba8(), data->texture, false, clip);
    }
}

void Skeleton::FillMesh(Mesh& mesh, float scale, float depthStep) const {
    mesh.vertices.clear();
    mesh.normals.clear();
    mesh.uv.clear();
    mesh.colors.clear();
    if (mesh.subMeshes.size() != 1) mesh.subMeshes.resize(1);
    std::vector<uint32_t>& indices = mesh.subMeshes[0];
    indices.clear();
    int layer = 0;
    for (const Slot& slot : slots) {
        Vector2 corners[4], uv[4];
        if (!AttachmentCorners(slot, corners)) continue;
        CornerUvs(*slot.attachment, uv);
        const Color c = color * slot.color * slot.attachment->color;
        const uint32_t base = static_cast<uint32_t>(mesh.vertices.size());
        // Slots showing nothing were skipped above and use up no layer; with a step of 0.001 the
        // third visible quad sits at z -0.002.
        const float z = -depthStep * static_cast<float>(layer++);
        for (int i = 0; i < 4; ++i) {
            mesh.vertices.emplace_back(corners[i].x * scale, corners[i].y * scale, z);
            mesh.normals.emplace_back(0.0f, 0.0f, -1.0f);
            mesh.uv.push_back(uv[i]);
            mesh.colors.push_back(c);
        }
        // Two triangles sharing the 0-2 diagonal, wound clockwise with x to the right and y up.
        // The second quad has base 4 and gets 4, 6, 5, 4, 7, 6.
        for (uint32_t i : {0u, 2u, 1u, 0u, 3u, 2u}) indices.push_back(base + i);
    }
    mesh.RecalculateBounds();
    mesh.MarkChanged();
}

}  // namespace Engine
