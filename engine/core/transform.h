#pragma once
// Local pose, parent/children in sibling order, and the cached world pose.
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/matrix.h"

namespace Engine {

enum class Space { World, Self };

class Transform final : public Component {
public:
    Vector3 LocalPosition() const { return localPosition; }
    Quaternion LocalRotation() const { return localRotation; }
    Vector3 LocalScale() const { return localScale; }
    Vector3 LocalEulerAngles() const { return localRotation.EulerAngles(); }
    void SetLocalPosition(Vector3 p);
    void SetLocalRotation(const Quaternion& q);
    void SetLocalScale(Vector3 s);
    void SetLocalEulerAngles(Vector3 e) { SetLocalRotation(Quaternion::Euler(e)); }
    void SetLocalPositionAndRotation(Vector3 p, const Quaternion& q);

    Vector3 Position() const;
    Quaternion Rotation() const;
    Vector3 EulerAngles() const { return Rotation().EulerAngles(); }
    Vector3 LossyScale() const;
    void SetPosition(Vector3 p);
    void SetRotation(const Quaternion& q);
    void SetEulerAngles(Vector3 e) { SetRotation(Quaternion::Euler(e)); }
    void SetPositionAndRotation(Vector3 p, const Quaternion& q);

    const Matrix4x4& LocalToWorldMatrix() const;
    Matrix4x4 WorldToLocalMatrix() const { return LocalToWorldMatrix().Inverse(); }
    Vector3 TransformPoint(Vector3 p) const { return LocalToWorldMatrix().MultiplyPoint3x4(p); }
    Vector3 InverseTransformPoint(Vector3 p) const;
    Vector3 TransformDirection(Vector3 d) const { return Rotation() * d; }
    Vector3 InverseTransformDirection(Vector3 d) const { return Quaternion::Inverse(Rotation()) * d; }
    Vector3 TransformVector(Vector3 v) const { return LocalToWorldMatrix().MultiplyVector(v); }
    Vector3 InverseTransformVector(Vector3 v) const { return WorldToLocalMatrix().MultiplyVector(v); }
    Vector3 Forward() const { return Rotation() * Vector3::Forward(); }
    Vector3 Right() const { return Rotation() * Vector3::Right(); }
    Vector3 Up() const { return Rotation() * Vector3::Up(); }

    void Translate(Vector3 delta, Space space = Space::Self);
    void Rotate(Vector3 eulerDegrees, Space space = Space::Self);
    void LookAt(Vector3 worldPoint, Vector3 up = Vector3::Up());

    // Hierarchy.
    Transform* Parent() const { return parent; }
    // Keeps the world pose when worldPositionStays, else keeps the local values.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    int ChildCount() const { return static_cast<int>(children.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& Children() const { return children; }
    // Room for `count` children, so parenting that many later allocates nothing.
    void ReserveChildren(size_t count) { children.reserve(count); }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    Transform& Root();
    bool IsChildOf(const Transform& other) const;
    // A direct child by name, or a path of names separated by '/'.
    Transform* Find(std::string_view path) const;
    void DetachChildren();

    // Changes whenever this transform's world pose may have changed (own or an ancestor's).
    uint32_t Version() const;

    // Push notice of moves, for an index that must not poll every transform (the renderer's
    // spatial index): a transform holding a non-zero ticket calls the listener with it each time
    // its world pose may have changed. One listener for the process; 0 is no ticket.
    using MoveListener = void (*)(uint32_t ticket);
    static void SetMoveListener(MoveListener listener);
    void SetMoveTicket(uint32_t ticket) { moveTicket = ticket; }
    uint32_t MoveTicket() const { return moveTicket; }

private:
    friend class Scene;
    void MarkDirty();
    void Recompute() const;

    Vector3 localPosition;
    Quaternion localRotation;
    Vector3 localScale{1, 1, 1};
    Transform* parent = nullptr;
    std::vector<Transform*> children;

    mutable Matrix4x4 world;
    mutable Quaternion worldRotation;
    mutable bool dirty = true;
    uint32_t version = 1;
    uint32_t moveTicket = 0;
    static inline MoveListener moveListener = nullptr;
};

}  // namespace Engine
