#pragma once
// An overlay presentation: announces its phases as Popup... events.
#include "framework/presentations/presentation.h"

namespace Tolvar::Popups {

class Popup : public Presentations::Presentation {
public:
    void OnStartShowing() override;
    void OnFinishShowing() override;
    void OnStartHiding() override;
    void OnFinishHiding() override;
};

}  // namespace Tolvar::Popups
