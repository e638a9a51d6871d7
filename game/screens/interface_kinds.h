#pragma once
namespace Tolvar::Application {

// The interface's component kinds: the shared entities, every screen and popup of the game that
// frames a level.
void RegisterInterfaceKinds();

}  // namespace Tolvar::Application
