#pragma once
// A full-screen presentation: announces its phases as Screen... events.
#include "framework/presentations/presentation.h"

namespace Tolvar::Screens {

class Screen : public Presentations::Presentation {
public:
    void OnStartShowing() override;
    void OnFinishShowing() override;
    void OnStartHiding() override;
    void OnFinishHiding() override;
};

}  // namespace Tolvar::Screens
