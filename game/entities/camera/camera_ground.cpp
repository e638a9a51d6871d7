#include "game/entities/camera/camera_ground.h"

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/physics/mesh_collider.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "framework/entities/camera.h"
#include "framework/managers/scenes_manager.h"

namespace Tolvar::Application::Entities {

using Engine::Vector3;

void CameraGround::FindComponents() {
    if (!meshFilter)
        meshFilter = Object().GetComponent<Engine::MeshFilter>();
    if (!meshCollider)
        meshCollider = Object().GetComponent<Engine::MeshCollider>();
}

void CameraGround::Awake() {
    Node::Awake();
    FindComponents();
    mesh.vertices.assign(8, Vector3{});
    mesh.normals.assign(8, Vector3::Up());
    mesh.colors.assign(8, Engine::Color::White());  // the material's tint alone
    mesh.subMeshes.assign(1, std::vector<uint32_t>(triangles.begin(), triangles.end()));
    if (meshFilter)
        meshFilter->sharedMesh = &mesh;
    // Under everything, it shadows nothing: one shadow draw less every frame.
    if (auto* renderer = Object().GetComponent<Engine::MeshRenderer>())
        renderer->shadowCastingMode = Engine::ShadowCastingMode::Off;
}

Vector3 CameraGround::EdgePoint(Vector3 a, Vector3 n) const {
    return a + n * ((yOffset - a.y) / n.y);
}

void CameraGround::UpdateMesh(const Engine::Camera* camera) {
    if (!camera) {
        const ::Tolvar::Entities::Camera* rig = ::Tolvar::Managers::CameraManager::camera;
        camera = rig ? rig->GetCamera() : nullptr;
    }
    if (!camera)
        return;
    // Bottom-left, top-left, top-right, bottom-right, at the far and at the near plane.
    static constexpr float corners[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    Vector3 f[4], n[4];
    for (int i = 0; i < 4; ++i) {
        f[i] = camera->ViewportToWorldPoint({corners[i][0], corners[i][1], camera->farClipPlane});
        n[i] = camera->ViewportToWorldPoint({corners[i][0], corners[i][1], camera->nearClipPlane});
    }
    Vector3 top[4];
    top[0] = EdgePoint(n[0], (n[0] - f[0]).Normalized());
    if (f[1].y > yOffset) {
        top[1] = EdgePoint(f[0], (f[1] - f[0]).Normalized());
        top[2] = EdgePoint(f[3], (f[2] - f[3]).Normalized());
    } else {
        top[1] = EdgePoint(f[1], (n[1] - f[1]).Normalized());
        top[2] = EdgePoint(f[2], (n[2] - f[2]).Normalized());
    }
    top[3] = EdgePoint(n[3], (n[3] - f[3]).Normalized());
    const Engine::Transform& t = GetTransform();
    Vector3 next[8];
    bool changed = false;
    for (int i = 0; i < 4; ++i) {
        next[i] = t.InverseTransformPoint(top[i]);
        next[i + 4] = t.InverseTransformPoint(top[i] + Vector3{0, -thickness, 0});
    }
    for (int i = 0; i < 8; ++i)
        changed = changed || (mesh.vertices[static_cast<size_t>(i)] - next[i]).SqrMagnitude() >
                                 rebuildTolerance * rebuildTolerance;
    // The slab lives in the rig's space, so with a steady framing it stays the same from frame
    // to frame (a few centimetres at the edges of the view are not seen), and the collider keeps
    // its shape until the view really changes.
    if (changed || !made) {
        made = true;
        for (int i = 0; i < 8; ++i) mesh.vertices[static_cast<size_t>(i)] = next[i];
        mesh.RecalculateBounds();
        mesh.MarkChanged();
    }
}

void CameraGround::UpdateCollider() {
    FindComponents();
    if (meshCollider && (meshCollider->SharedMesh() != &mesh || colliderVersion != mesh.Version())) {
        meshCollider->SetSharedMesh(&mesh);
        colliderVersion = mesh.Version();
    }
}

void CameraGround::LateUpdate() {
    Node::LateUpdate();
    UpdateMesh();
}

void CameraGround::FixedUpdate() {
    Node::FixedUpdate();
    if (made)  // once the slab has been made
        UpdateCollider();
}

}  // namespace Tolvar::Application::Entities
