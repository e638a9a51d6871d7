/*
 * Treats the local position, rotation and scale as the truth and derives world values on demand.
 * Setters store local values and call MarkDirty, which flags the whole subtree; the next world
 * read runs Recompute, which first brings the ancestors up to date. World-space setters convert
 * through the parent and then follow the same path. SetParent keeps the child lists, the scene's
 * roots and the active state in step.
 */
#include "engine/core/transform.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/scene.h"

namespace Engine {

Transform& Component::GetTransform() const {
    return object->GetTransform();
}

// Does not stop at transforms that are already dirty, because version must rise and the listener
// must hear of each change.
void Transform::MarkDirty() {
    dirty = true;
    ++version;
    if (moveTicket && moveListener)
        moveListener(moveTicket);
    for (Transform* c : children) c->MarkDirty();
}

void Transform::SetMoveListener(MoveListener listener) {
    moveListener = listener;
}

uint32_t Transform::Version() const {
    return version;
}

void Transform::Recompute() const {
    const Matrix4x4 local = Matrix4x4::TRS(localPosition, localRotation, localScale);
    if (parent) {
        // Asking the parent for its matrix recomputes it if needed, up to the root. Under an
        // unrotated parent at the origin with scale 2, a local x of 3 lands at world x 6.
        world = parent->LocalToWorldMatrix() * local;
        // Both factors are unit length; the product stays so within float error.
        worldRotation = parent->Rotation() * localRotation;
    } else {
        world = local;
        worldRotation = localRotation;
    }
    dirty = false;
}

const Matrix4x4& Transform::LocalToWorldMatrix() const {
    if (dirty)
        Recompute();
    return world;
}

void Transform::SetLocalPosition(Vector3 p) {
    localPosition = p;
    MarkDirty();
}

void Transform::SetLocalRotation(const Quaternion& q) {
    // Recompute multiplies rotations without normalising, so unit length has to be ensured here.
    localRotation = q.Normalized();
    MarkDirty();
}

void Transform::SetLocalScale(Vector3 s) {
    localScale = s;
    MarkDirty();
}

void Transform::SetLocalPositionAndRotation(Vector3 p, const Quaternion& q) {
    localPosition = p;
    localRotation = q.Normalized();
    MarkDirty();
}

Vector3 Transform::Position() const {
    return LocalToWorldMatrix().GetPosition();
}

Quaternion Transform::Rotation() const {
    if (dirty)
        Recompute();
    return worldRotation;
}

Vector3 Transform::LossyScale() const {
    // Multiplies scales axis by axis up the chain and ignores rotation, so skew from a rotated
    // child under an uneven scale is not represented.
    return parent ? Vector3::Scale(parent->LossyScale(), localScale) : localScale;
}

Vector3 Transform::InverseTransformPoint(Vector3 p) const {
    // A root with unit scale only rotates and moves, so the point can be taken back without the
    // inverse matrix.
    if (!parent && localScale == Vector3::One())
        return Quaternion::Inverse(localRotation) * (p - localPosition);
    return WorldToLocalMatrix().MultiplyPoint3x4(p);
}

void Transform::SetPosition(Vector3 p) {
    SetLocalPosition(parent ? parent->InverseTransformPoint(p) : p);
}

void Transform::SetRotation(const Quaternion& q) {
    // World rotation is parent times local, so the parent's inverse goes on the left.
    SetLocalRotation(parent ? Quaternion::Inverse(parent->Rotation()) * q : q);
}

void Transform::SetPositionAndRotation(Vector3 p, const Quaternion& q) {
    // Writes both fields directly so that the subtree is marked once, not twice.
    if (parent) {
        localPosition = parent->InverseTransformPoint(p);
        localRotation = (Quaternion::Inverse(parent->Rotation()) * q).Normalized();
    } else {
        localPosition = p;
        localRotation = q.Normalized();
    }
    MarkDirty();
}

void Transform::Translate(Vector3 delta, Space space) {
    SetPosition(Position() + (space == Space::Self ? TransformDirection(delta) : delta));
}

void Transform::Rotate(Vector3 e, Space space) {
    const Quaternion r = Quaternion::Euler(e);
    // Multiplying on the right turns about the object's own axes; on the left, about the world's.
    if (space == Space::Self)
        SetLocalRotation(localRotation * r);
    else
        SetRotation(r * Rotation());
}

void Transform::LookAt(Vector3 worldPoint, Vector3 up) {
    const Vector3 d = worldPoint - Position();
    // A point within about a millionth of a unit gives no usable direction, so the rotation stays
    // as it is.
    if (d.SqrMagnitude() > 1e-12f)
        SetRotation(Quaternion::LookRotation(d, up));
}

Transform* Transform::GetChild(int index) const {
    return (index >= 0 && index < ChildCount()) ? children[static_cast<size_t>(index)] : nullptr;
}

int Transform::GetSiblingIndex() const {
    const auto& list = parent ? parent->children : Object().GetScene().roots;
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? 0 : static_cast<int>(it - list.begin());
}

void Transform::SetSiblingIndex(int index) {
    // Objects without a parent are ordered among the scene's roots.
    auto& list = parent ? parent->children : Object().GetScene().roots;
    auto it = std::find(list.begin(), list.end(), this);
    if (it == list.end())
        return;
    list.erase(it);
    // Clamped after the erase, against the shortened list: with four siblings the highest index is
    // 3, which puts this one last.
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, this);
}

void Transform::SetAsLastSibling() {
    // Relies on the clamp to turn the huge index into the last place.
    SetSiblingIndex(1 << 30);
}

Transform& Transform::Root() {
    Transform* t = this;
    while (t->parent) t = t->parent;
    return *t;
}

// A transform counts as a child of itself, which is how SetParent also rejects parenting to
// itself.
bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent)
        if (t == &other)
            return true;
    return false;
}

Transform* Transform::Find(std::string_view path) const {
    const size_t slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    for (Transform* c : children) {
        if (c->Object().Name() != head)
            continue;
        if (slash == std::string_view::npos)
            return c;
        // If the rest of the path is missing here, the next sibling with the same name is tried.
        if (Transform* found = c->Find(path.substr(slash + 1)))
            return found;
    }
    return nullptr;
}

// SetParent removes each child from the list, so the loop ends. Working from the back, children a,
// b, c join the roots as c, b, a.
void Transform::DetachChildren() {
    while (!children.empty()) children.back()->SetParent(nullptr, true);
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent)
        return;
    // A cycle would make the walks in Root and MarkDirty endless.
    if (newParent && newParent->IsChildOf(*this)) {
        Log::Error("Cannot parent '", Object().Name(), "' under its own descendant '",
                   newParent->Object().Name(), "'");
        return;
    }
    // World values are read before the links change, as they depend on the old parent.
    const Vector3 worldPos = worldPositionStays ? Position() : Vector3{};
    const Quaternion worldRot = worldPositionStays ? Rotation() : Quaternion{};
    const Vector3 worldScale = worldPositionStays ? LossyScale() : Vector3{};
    Scene& scene = Object().GetScene();
    if (parent) {
        auto& list = parent->children;
        list.erase(std::find(list.begin(), list.end(), this));
    } else {
        scene.RemoveRoot(*this);
    }
    parent = newParent;
    if (parent)
        parent->children.push_back(this);
    else
        scene.AddRoot(*this);
    if (worldPositionStays) {
        if (parent) {
            const Vector3 ps = parent->LossyScale();
            localPosition = parent->InverseTransformPoint(worldPos);
            localRotation = (Quaternion::Inverse(parent->Rotation()) * worldRot).Normalized();
            // World scale 6 under a parent scale of 2 becomes local 3. An axis where the parent's
            // scale is 0 gets 0 instead of a division by zero.
            localScale = {ps.x != 0 ? worldScale.x / ps.x : 0, ps.y != 0 ? worldScale.y / ps.y : 0,
                          ps.z != 0 ? worldScale.z / ps.z : 0};
        } else {
            localPosition = worldPos;
            localRotation = worldRot;
            localScale = worldScale;
        }
    }
    // Needed even when the local values stay the same, because the new parent changes the world
    // values.
    MarkDirty();
    // Comes last because it may run enable and disable hooks, which should find the links and
    // placement finished.
    Object().RefreshActiveInHierarchy();
}

}  // namespace Engine
