#pragma once
// A pressable interface node: tint cross-fade, per-phase sprites and scale animations, content
// that sinks while pressed, configured callbacks, and the framework's ButtonDown / ButtonUp /
// ButtonClicked events.
#include <functional>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/color.h"
#include "engine/ui/event_handlers.h"
#include "framework/entities/node.h"

namespace Engine {
class Graphic;
class Sprite;
}  // namespace Engine

namespace Tolvar {
namespace Audio {
class Reference;
}

namespace Entities {

class Button : public Node,
               public Engine::PointerEnterHandler,
               public Engine::PointerExitHandler,
               public Engine::PointerDownHandler,
               public Engine::PointerUpHandler,
               public Engine::PointerClickHandler,
               public Engine::SelectHandler,
               public Engine::ApplicationListener {
public:
    struct Sprites {
        const Engine::Sprite* onPointerEnter = nullptr;
        const Engine::Sprite* onPointerExit = nullptr;
        const Engine::Sprite* onPointerDown = nullptr;
        const Engine::Sprite* onPointerUp = nullptr;
        const Engine::Sprite* onPointerClick = nullptr;
        const Engine::Sprite* onSelect = nullptr;
        const Engine::Sprite* onDisabled = nullptr;
        const Engine::Sprite* onEnabled = nullptr;
    };
    // scale 0: no scale animation for that phase.
    struct ScaleStep {
        float scale = 0.0f;
        float time = 0.0f;
    };
    struct Scales {
        ScaleStep onPointerEnter, onPointerExit, onPointerDown, onPointerUp, onPointerClick, onSelect;
    };
    using Callbacks = std::vector<std::function<void()>>;

    bool disableStaticHandlers = false;
    bool useCustomSounds = false;
    // Kept for the sound manager; the button itself plays nothing.
    const Audio::Reference* pointerDownSound = nullptr;
    const Audio::Reference* pointerUpSound = nullptr;
    const Audio::Reference* pointerClickSound = nullptr;
    bool interactable = true;
    bool active = false;  // the pointer is held on it
    bool isPressed = false;
    Sprites buttonSprites;
    Scales buttonScale;
    Engine::Graphic* targetGraphic = nullptr;
    Engine::Color normalColor = Engine::Color::White();
    Engine::Color pressedColor = Engine::Color::White();
    float fadeDuration = 0.1f;
    Callbacks pointerClick, pointerUp, pointerDown, pointerMove;
    bool isDependentContent = true;
    Engine::Vector3 contentOffset;
    bool isContentMoved = false;

    void EnableInteractions() { SetInteractions(true); }
    void DisableInteractions() { SetInteractions(false); }
    void SetInteractions(bool value);
    bool IsInteractable() const { return interactable; }
    // The sprite becomes the enabled-state sprite and is shown.
    void SetSprite(const Engine::Sprite* sprite) override;
    using Node::SetSprite;

    void OnPointerEnter(const Engine::PointerEventData& data) override;
    void OnPointerExit(const Engine::PointerEventData& data) override;
    void OnPointerDown(const Engine::PointerEventData& data) override;
    void OnPointerUp(const Engine::PointerEventData& data) override;
    void OnPointerClick(const Engine::PointerEventData& data) override;
    void OnSelect(const Engine::PointerEventData& data) override;

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;
    void OnApplicationFocus(bool hasFocus) override;

protected:
    // Phase hooks: callbacks, sprite, scale animation and content, as each phase defines.
    virtual void OnDown();
    virtual void OnUp();
    virtual void OnClick();
    void ShowSprite(const Engine::Sprite* sprite);
    void PlayScale(const ScaleStep& step);
    void MoveContent(Engine::Vector3 offset);
    void MoveContentBack();
    void CrossFade(Engine::Color color, bool instant);

private:
    static void Run(const Callbacks& callbacks);
    Engine::Tween tint;
};

}  // namespace Entities
}  // namespace Tolvar
