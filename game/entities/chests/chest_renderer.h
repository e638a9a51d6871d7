#pragma once
// Draws the chests popup's 3D chest into a chest's texture: a banded box whose lid turns on its
// hinge at the back, seen from the front by its own camera on the "ModelsRenderer" layer (made
// from the template "Renderers/chest.renderer": camera, parent, preview, cap). One renderer draws
// into one texture, so each chest of the popup has its own, far from the others and from the
// cars, where no other camera looks.
//
// RenderChestToTexture(texture, rotation, scale, capAngle) poses the chest (the parent's Euler
// angles, the preview's scale, the cap's angle about its hinge, positive opening it) and has the
// camera draw it at this frame's drawing; a renderer not asked again by its next late update
// switches its camera off, so a hidden chest costs nothing.
#include "engine/core/vector.h"
#include "game/entities/entity.h"

namespace Engine {
class Camera;
class RenderTexture;
}  // namespace Engine

namespace Tolvar::Application::Entities {

class ChestRenderer : public Entity {
public:
    static constexpr const char* layerName = "ModelsRenderer";

    Engine::Camera* camera = nullptr;
    ::Tolvar::Entities::Node* parent = nullptr;
    ::Tolvar::Entities::Node* preview = nullptr;
    ::Tolvar::Entities::Node* cap = nullptr;

    void OnCreate() override;
    void LateUpdate() override;
    void OnDestroy() override;

    void RenderChestToTexture(Engine::RenderTexture* texture, Engine::Vector3 rotation, Engine::Vector3 scale,
                              float capAngle);
    Engine::RenderTexture* Target() const;
    bool IsDrawing() const { return drawing; }
    // Camera off and aimed at nothing (its texture is going).
    void StopDrawing();

private:
    bool asked = false;
    bool drawing = false;
};

}  // namespace Tolvar::Application::Entities
