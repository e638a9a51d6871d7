#pragma once
// The tutorial's instruction, shown while the tutorial trigger holds the drive (from
// TutorialTriggerConnected to TutorialPlayerStoppedCar): "LIFT TO BRAKE" over a hand whose finger
// rests on the glass and lifts off (the "Hand" skeleton's "lift", looping). Half a second after it shows, the
// description pulses forever (1.05 and back, twice per 0.6 s). Its parts are its children "description" (a
// text) and "hand" (its image stays clear; the skeleton draws on a child), laid out here; it draws over the
// game and lets every touch through to the touch surface behind it.
#include "framework/presentations/screen.h"

namespace Tolvar::Entities {
class Spine;
}

namespace Tolvar::Application::Screens {

class Tutorial : public ::Tolvar::Screens::Screen {
public:
    static constexpr const char* descriptionText = "LIFT TO BRAKE";

    ::Tolvar::Entities::Node* textDescription = nullptr;
    ::Tolvar::Entities::Node* hand = nullptr;
    ::Tolvar::Entities::Spine* handSpine = nullptr;

    void Awake() override;
    void Subscribe() override;
    void Unsubscribe() override;
    void OnStartShowing() override;

    void OnTutorialTriggerConnected();
    void OnTutorialPlayerStoppedCar();

private:
    void LayOut();
};

}  // namespace Tolvar::Application::Screens
