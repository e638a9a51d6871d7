#pragma once
// The game's entry into the start-up sequence: the executable creates its scene and calls Boot.
namespace Engine {
class Scene;
}

namespace Tolvar::Application {

void Boot(Engine::Scene& scene);

}  // namespace Tolvar::Application
