#pragma once
// The store's component kinds (the screen, its pieces, the showroom), registered at start-up.
namespace Tolvar::Application {

void RegisterStoreKinds();

}  // namespace Tolvar::Application
