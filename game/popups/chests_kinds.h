#pragma once
namespace Tolvar::Application {

// The component kinds of the chest room's popup and the lucky box screen.
void RegisterChestsKinds();

}  // namespace Tolvar::Application
