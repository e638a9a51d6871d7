#pragma once
// What the simulated player taps in the reward rooms, as a person would once a button has fully
// appeared: in the chest room an unopened free chest, else the leave button; on the lucky box
// screen "OPEN IT" while it can be pressed, else "NEXT", else "NO, THANKS".
namespace Engine {
class Scene;
}

namespace Tolvar::Entities {
class Button;
}

namespace Tolvar::Application::Autoplay::Rooms {

// The button to tap now, or nullptr while none is ready.
::Tolvar::Entities::Button* ChestRoomTap(const Engine::Scene& scene);
::Tolvar::Entities::Button* LuckyBoxTap(const Engine::Scene& scene);

}  // namespace Tolvar::Application::Autoplay::Rooms
