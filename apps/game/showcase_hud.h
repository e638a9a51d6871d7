#pragma once
// The showcase's interface over the 3D view: the distance driven and the progress along the
// track at the top, a "Hold to drive" hint with a pulsing hand at the bottom until the first
// touch, and a banner when the car reaches the factory. Sprites come from the content's
// "Sprites/" folder and text is set in DejaVu.
#include "engine/core/component.h"

namespace Engine {
class CanvasGroup;
class Image;
class Scene;
class SceneObject;
class Text;
class Transform;
}  // namespace Engine

namespace Tolvar {

class ShowcaseDriver;

class ShowcaseHud : public Engine::Component {
public:
    // Adds a full-screen layer to a canvas object (given a Canvas when it has none); the
    // component sits on that layer.
    static ShowcaseHud& Create(Engine::SceneObject& canvasObject, const ShowcaseDriver& driver);

    void Update() override;

private:
    const ShowcaseDriver* driver = nullptr;
    Engine::Text* distance = nullptr;
    Engine::Text* distanceShadow = nullptr;
    Engine::Text* blocks = nullptr;
    Engine::Text* blocksShadow = nullptr;
    Engine::SceneObject* fill = nullptr;
    Engine::CanvasGroup* hint = nullptr;
    Engine::Transform* hand = nullptr;
    Engine::CanvasGroup* banner = nullptr;
    Engine::Transform* bannerPanel = nullptr;
    float hintAlpha = 1;
    float bannerTime = 0;
    int shownMetres = -1;
    int shownBlocks = -1;
    float shownFill = -1;
};

}  // namespace Tolvar
