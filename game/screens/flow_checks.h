#pragma once
// The questions the screens ask of parts of the game that are built beside them (the car
// collection's progress, the chest room, the lucky box, the tutorial pause, the finish factory's
// board, the rating level), each answered by its manager: the screens ask here rather than know
// every manager.
namespace Tolvar::Application::Screens::FlowChecks {

// A new car is ready to be claimed on the finish (its progress is full, not all cars are unlocked).
bool IsNewCarReady();
// The current level ends in the lucky box.
bool HasLuckyBox();
// The chest room opens after this finish.
bool IsChestRoomAvailable();
// The tutorial's scripted pause is running.
bool IsDuringTutorial();
// The rating popup comes with this finish.
bool IsCanShowRatePopup();
// A finish factory whose board fills after the unloading stands at the end of the track.
bool HasFactoryBoard();
// The revive offer: whether this one is the free one, using it up, and the revive itself.
bool IsFreeReviveAvailable();
void MakeFreeReviveUnavailable();
void Revive();
// The finish screen's claim and cancel of the new car.
void ClaimNewCar();
void SkipSkin();

}  // namespace Tolvar::Application::Screens::FlowChecks
