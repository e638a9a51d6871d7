// Node's helpers over the camera, renderers, sprites, interface rectangles and trail.
#include <stdexcept>
#include <string>

#include "engine/core/texture.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/trail_renderer.h"
#include "engine/resources/resources.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "framework/entities/node.h"

namespace Tolvar::Entities {

namespace {

// SetSprite ignores a sprite with this name, just as it ignores null.
constexpr std::string_view whiteSquare = "white-square";

void SetBaseMap(Engine::Renderer& renderer, const Engine::Texture* texture) {
    static Engine::MaterialPropertyBlock scratch;
    // The renderer's present block is read first, so that writing the texture keeps its other
    // overrides, such as the tint set through Look.
    renderer.GetPropertyBlock(scratch);
    scratch.SetTexture("_BaseMap", texture);
    renderer.SetPropertyBlock(scratch);
}

}  // namespace

// Field of view goes through Require with the method's name, while SetRenderTexture does nothing
// when there is no camera.
void Node::SetField(float value) { Require<Engine::Camera>("SetField").fieldOfView = value; }
float Node::GetField() const { return Require<Engine::Camera>("GetField").fieldOfView; }

void Node::SetRenderTexture(Engine::RenderTexture* texture) {
    if (auto* camera = GetComponent<Engine::Camera>()) camera->targetTexture = texture;
}

// A null lookup result is dropped by the overload below, so the current material stays.
void Node::SetMaterial(std::string_view name) { SetMaterial(Engine::MaterialLibrary::Find(name)); }

void Node::SetMaterial(Engine::Material* material) {
    if (!material) return;
    // Only sprite renderers are changed. The material is set as the shared one, so later edits to
    // it show on all renderers using it.
    if (auto* sprite = GetComponent<Engine::SpriteRenderer>()) sprite->SetSharedMaterial(material);
}

// Passing null does not clear the picture; it leaves it as it is. A sprite renderer and an image
// on the same object are both updated.
void Node::SetSprite(const Engine::Sprite* sprite) {
    if (!sprite || sprite->Name() == whiteSquare) return;
    if (auto* renderer = GetComponent<Engine::SpriteRenderer>()) renderer->sprite = const_cast<Engine::Sprite*>(sprite);
    if (auto* image = GetComponent<Engine::Image>()) {
        image->overrideSprite = sprite;
        // Only simple images take the sprite's own size; other types keep theirs. For a simple
        // image, call SetSize after SetSprite, or the size is lost.
        if (image->type == Engine::ImageType::Simple) image->SetNativeSize();
    }
}

void Node::SetSprite(std::string_view path) { SetSprite(Engine::Resources::Load<Engine::Sprite>(path)); }

// The first match in component order gets the texture and the search ends there. Trail renderers
// are passed over too, so a mesh with a trail has its mesh textured.
void Node::SetTexture(const Engine::Texture* texture) {
    // Mesh renderers and skinned ones alike: any renderer that is not a sprite.
    for (Engine::Component* c : Object().Components()) {
        auto* renderer = dynamic_cast<Engine::Renderer*>(c);
        if (renderer && !dynamic_cast<Engine::SpriteRenderer*>(renderer) &&
            !dynamic_cast<Engine::TrailRenderer*>(renderer)) {
            SetBaseMap(*renderer, texture);
            return;
        }
    }
}

void Node::SetTexture(std::string_view path) { SetTexture(Engine::Resources::Load<Engine::Texture>(path)); }

void Node::EnableShadow() {
    Require<Engine::MeshRenderer>("EnableShadow").shadowCastingMode = Engine::ShadowCastingMode::On;
}
void Node::DisableShadow() {
    Require<Engine::MeshRenderer>("DisableShadow").shadowCastingMode = Engine::ShadowCastingMode::Off;
}

// An interface rectangle comes first, then a sprite, then mesh bounds; with none of them the size
// is zero.
Engine::Vector2 Node::GetSize() const {
    if (auto* rect = GetComponent<Engine::RectTransform>()) return rect->Size();
    if (auto* sprite = GetComponent<Engine::SpriteRenderer>()) {
        // A sprite's size is its pixels divided by its pixels per unit: 200 by 100 at 100 per unit
        // gives 2 by 1. The check above zero prevents a division by zero and falls back to the
        // renderer's own size.
        if (sprite->sprite && sprite->sprite->pixelsPerUnit > 0.0f)
            return Engine::Vector2(sprite->sprite->rect.width, sprite->sprite->rect.height) /
                   sprite->sprite->pixelsPerUnit;
        return sprite->size;
    }
    if (auto* mesh = GetComponent<Engine::MeshRenderer>()) {
        // These bounds are in world space, so the object's scale is already in them, and depth is
        // left out.
        const Engine::Vector3 size = mesh->WorldBounds().Size();
        return Engine::Vector2(size.x, size.y);
    }
    return {};
}

// Nodes with only a mesh are left unchanged, since bounds can be read but not set here.
void Node::SetSize(Engine::Vector2 size) {
    if (auto* rect = GetComponent<Engine::RectTransform>()) {
        rect->SetSizeWithCurrentAnchors(Engine::RectTransform::Axis::Horizontal, size.x);
        rect->SetSizeWithCurrentAnchors(Engine::RectTransform::Axis::Vertical, size.y);
    } else if (auto* sprite = GetComponent<Engine::SpriteRenderer>()) {
        sprite->size = size;
    }
}

// The other side comes from GetHeight, so a 2 by 1 node given width 3 is set to 3 by 1.
void Node::SetWidth(float width) { SetSize(Engine::Vector2(width, GetHeight())); }
void Node::SetHeight(float height) { SetSize(Engine::Vector2(GetWidth(), height)); }

void Node::EnableTrail(bool clear) {
    if (auto* trail = GetComponent<Engine::TrailRenderer>()) {
        // Cleared before enabling, so that a node that has been moved does not show the trail from
        // its earlier place.
        if (clear) trail->Clear();
        trail->SetEnabled(true);
    }
}

void Node::DisableTrail() {
    if (auto* trail = GetComponent<Engine::TrailRenderer>()) trail->SetEnabled(false);
}

void Node::ClearTrail() {
    if (auto* trail = GetComponent<Engine::TrailRenderer>()) trail->Clear();
}

// Turns off the mesh renderer alone. The object stays active, so OnDisable does not run and tweens
// are not stopped.
void Node::SetVisible(bool visible) { Require<Engine::MeshRenderer>("SetVisible").SetEnabled(visible); }

}  // namespace Tolvar::Entities
