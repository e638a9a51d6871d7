#pragma once
// The component kinds of the drivers, the camera rig and the touch surface, so their templates
// can name them.
namespace Tolvar::Application {

void RegisterDrivingKinds();

}  // namespace Tolvar::Application
