#pragma once
// The scene's sun: an entity over the engine's directional light, instantiated once when the
// application has loaded (the "Misc" templates) and registered as SceneManager::light, where the
// colour schemes find it to tint and aim it.
#include "framework/entities/node.h"

namespace Engine {
class Light;
}

namespace Tolvar::Application::Entities {

class SceneLight : public ::Tolvar::Entities::Node {
public:
    void Awake() override;
    void OnDestroy() override;

    // The engine light on the same object (nullptr without one).
    Engine::Light* GetLight() const;
};

}  // namespace Tolvar::Application::Entities

namespace Tolvar::Application::Managers {

// The game scene's fixed pieces that others reach by name.
class SceneManager {
public:
    static inline Entities::SceneLight* light = nullptr;
};

}  // namespace Tolvar::Application::Managers
