#pragma once
// The scene-component base of every framework entity: helpers over the carrier's placement,
// rotation and scale, colour, transparency, fill progress and sprite flip.
#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/quaternion.h"
#include "engine/core/scene_object.h"
#include "engine/core/vector.h"

namespace Engine {
class TextMesh;
class Camera;
class CanvasGroup;
class Image;
class MeshRenderer;
class SpriteRenderer;
class Text;
}  // namespace Engine

namespace Tolvar::Entities {

class Base : public Engine::Component {
public:
    // Colour: SetColor tints every one present of sprite renderer, image, mesh renderer
    // ("_BaseColor"), interface text and camera background; GetColor reads the first present.
    Engine::Color GetColor() const;
    void SetColor(float r, float g, float b, float a) { SetColor(Engine::Color(r, g, b, a)); }
    void SetColor(Engine::Color color);
    void SetColor(Engine::Camera& camera, Engine::Color color);
    void SetColor(Engine::SpriteRenderer& renderer, Engine::Color color);
    void SetColor(Engine::Image& image, Engine::Color color);
    void SetColor(Engine::MeshRenderer& renderer, Engine::Color color);
    void SetColor(Engine::Text& text, Engine::Color color);
    void SetColor(Engine::TextMesh& text, Engine::Color color);

    // Transparency (alpha 0..1) of canvas group, sprite renderer, image, mesh renderer, text:
    // GetFade reads the first present, SetFade writes every one present.
    float GetFade() const;
    float GetFade(const Engine::CanvasGroup& group) const;
    float GetFade(const Engine::SpriteRenderer& renderer) const;
    float GetFade(const Engine::Image& image) const;
    float GetFade(const Engine::MeshRenderer& renderer) const;
    float GetFade(const Engine::Text& text) const;
    float GetFade(const Engine::TextMesh& text) const;
    void SetFade(float fade);
    void SetFade(Engine::CanvasGroup& group, float fade);
    void SetFade(Engine::SpriteRenderer& renderer, float fade);
    void SetFade(Engine::Image& image, float fade);
    void SetFade(Engine::MeshRenderer& renderer, float fade);
    void SetFade(Engine::TextMesh& text, float fade);
    void SetFade(Engine::Text& text, float fade);

    // The image's fill amount (0 without an image).
    float GetProgress() const;
    void SetProgress(float value);

    // The sprite renderer's flip; fails without one.
    bool GetFlipX() const;
    bool GetFlipY() const;
    void SetFlipX(bool value);
    void SetFlipY(bool value);

    // Position: the anchored position (z = 0) for a user-interface element, else the world one.
    Engine::Vector3 GetPosition() const;
    float GetPositionX() const { return GetPosition().x; }
    float GetPositionY() const { return GetPosition().y; }
    float GetPositionZ() const { return GetPosition().z; }
    void SetPosition(Engine::Vector3 position);
    void SetPosition(float x, float y, float z) { SetPosition(Engine::Vector3(x, y, z)); }
    void SetPosition(float x, float y) { SetPosition(x, y, GetPositionZ()); }
    void SetPosition(Engine::Vector2 position) { SetPosition(position.x, position.y); }
    void SetPositionX(float x);
    void SetPositionY(float y);
    void SetPositionZ(float z);
    void LerpPosition(Engine::Vector3 target, float lerpFactor);
    void LerpPositionX(float target, float lerpFactor);
    void LerpPositionY(float target, float lerpFactor);
    void LerpPositionZ(float target, float lerpFactor);

    Engine::Vector3 GetLocalPosition() const;
    float GetLocalPositionX() const { return GetLocalPosition().x; }
    float GetLocalPositionY() const { return GetLocalPosition().y; }
    float GetLocalPositionZ() const { return GetLocalPosition().z; }
    void SetLocalPosition(Engine::Vector3 position);
    void SetLocalPosition(float x, float y, float z) { SetLocalPosition(Engine::Vector3(x, y, z)); }
    void SetLocalPosition(float x, float y) { SetLocalPosition(x, y, GetLocalPositionZ()); }
    void SetLocalPosition(Engine::Vector2 position) { SetLocalPosition(position.x, position.y); }
    void SetLocalPositionX(float x);
    void SetLocalPositionY(float y);
    void SetLocalPositionZ(float z);
    void LerpLocalPosition(Engine::Vector3 target, float lerpFactor);
    void LerpLocalPositionX(float target, float lerpFactor);
    void LerpLocalPositionY(float target, float lerpFactor);
    void LerpLocalPositionZ(float target, float lerpFactor);

    // Rotation: local Euler angles in degrees.
    Engine::Vector3 GetRotation() const;
    float GetRotationX() const { return GetRotation().x; }
    float GetRotationY() const { return GetRotation().y; }
    float GetRotationZ() const { return GetRotation().z; }
    void SetRotation(Engine::Vector3 eulerAngles);
    void SetRotation(const Engine::Quaternion& rotation);
    void SetRotation(float x, float y, float z) { SetRotation(Engine::Vector3(x, y, z)); }
    void SetRotation(float z);
    void SetRotationX(float x);
    void SetRotationY(float y);
    void SetRotationZ(float z);
    void LerpRotation(Engine::Vector3 target, float lerpFactor);
    void LerpRotationX(float target, float lerpFactor);
    void LerpRotationY(float target, float lerpFactor);
    void LerpRotationZ(float target, float lerpFactor);

    Engine::Vector3 GetScale() const;
    float GetScaleX() const { return GetScale().x; }
    float GetScaleY() const { return GetScale().y; }
    float GetScaleZ() const { return GetScale().z; }
    void SetScale(float scale) { SetScale(Engine::Vector3(scale, scale, scale)); }
    void SetScale(float x, float y, float z) { SetScale(Engine::Vector3(x, y, z)); }
    void SetScale(Engine::Vector3 scale);
    void SetScaleX(float x);
    void SetScaleY(float y);
    void SetScaleZ(float z);
    void LerpScale(Engine::Vector3 target, float lerpFactor);
    void LerpScaleX(float target, float lerpFactor);
    void LerpScaleY(float target, float lerpFactor);
    void LerpScaleZ(float target, float lerpFactor);

protected:
    // The carrier is a user-interface element (it has a rectangle placement).
    bool IsInterfaceElement() const;
};

}  // namespace Tolvar::Entities
