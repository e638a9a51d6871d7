/*
 * Poses a small model and has its own camera draw it into the caller's texture, only while
 * requests keep coming. OnCreate finds the parts and leaves the camera ready but off;
 * RenderChestToTexture sets the pose, aims the camera and switches it on; LateUpdate switches it
 * off once a request fails to come. Two flags carry this: asked lasts until the next late update,
 * while drawing remembers that the camera is on.
 */
#include "game/entities/chests/chest_renderer.h"

#include <vector>

#include "engine/core/layers.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "framework/entities/node.h"
#include "game/managers/models_renderer_manager.h"

namespace Tolvar::Application::Entities {

namespace {

using Node = ::Tolvar::Entities::Node;

Node* Named(Engine::SceneObject& root, std::string_view name) {
    std::vector<Node*> nodes;
    root.GetComponentsInChildren(nodes, true);
    // The first match wins. The root itself is passed over, so an entity that shares a part's name
    // is not taken for the part.
    for (Node* n : nodes)
        if (n->Object().Name() == name && &n->Object() != &root)
            return n;
    return nullptr;
}

void LayerAll(Engine::Transform& t, int layer) {
    t.Object().SetLayer(layer);
    for (int i = 0; i < t.ChildCount(); ++i) LayerAll(*t.GetChild(i), layer);
}

}  // namespace

void ChestRenderer::OnCreate() {
    Entity::OnCreate();
    // Parts that are already set are kept; only the empty ones are looked up.
    if (!camera)
        camera = Object().GetComponentInChildren<Engine::Camera>(true);
    if (!parent)
        parent = Named(Object(), "parent");
    if (!preview)
        preview = Named(Object(), "preview");
    if (!cap)
        cap = Named(Object(), "cap");
    // The whole tree takes the layer, since the camera's mask below lets nothing else through and
    // a part left on another layer would be missing from the picture.
    LayerAll(GetTransform(), Engine::Layers::NameToLayer(layerName));
    if (camera) {
        camera->cullingMask = Engine::Layers::GetMask(std::string_view(layerName));
        camera->clearFlags = Engine::CameraClearFlags::SolidColor;
        // Alpha 0 leaves the texture clear around the chest.
        camera->backgroundColor = {0, 0, 0, 0};
        camera->depth = -10;
        camera->SetEnabled(false);
    }
    drawing = asked = false;
}

void ChestRenderer::RenderChestToTexture(Engine::RenderTexture* texture, Engine::Vector3 rotation,
                                         Engine::Vector3 scale, float capAngle) {
    if (!texture || !camera)
        return;
    if (parent)
        parent->GetTransform().SetLocalEulerAngles(rotation);
    if (preview)
        preview->GetTransform().SetLocalScale(scale);
    // The hinge runs along x at the back: a positive angle lifts the lid's front edge.
    if (cap)
        cap->GetTransform().SetLocalEulerAngles({capAngle, 0, 0});
    camera->targetTexture = texture;
    if (!drawing)
        camera->SetEnabled(true);
    drawing = asked = true;
}

Engine::RenderTexture* ChestRenderer::Target() const {
    return camera ? camera->targetTexture : nullptr;
}

void ChestRenderer::LateUpdate() {
    // After a request, the first late update only clears asked, so the camera still draws that
    // frame; if none follows before the next late update, the camera goes off there.
    if (!asked && drawing && camera) {
        camera->SetEnabled(false);
        drawing = false;
    }
    asked = false;
}

void ChestRenderer::StopDrawing() {
    if (camera) {
        camera->SetEnabled(false);
        camera->targetTexture = nullptr;
    }
    drawing = asked = false;
}

void ChestRenderer::OnDestroy() {
    Managers::ModelsRendererManager::ForgetChestRenderer(this);
    Entity::OnDestroy();
}

}  // namespace Tolvar::Application::Entities
