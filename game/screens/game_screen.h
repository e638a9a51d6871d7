#pragma once
// The screen of the level being driven: no behaviour of its own, shown during play.
#include "game/screens/screen.h"

namespace Tolvar::Application::Screens {

class Game : public Screen {
public:
    Game() { orderInParent = 0; }
    void Subscribe() override;
    void Unsubscribe() override;
    void OnStateChanged();

protected:
    void BuildLayout() override;
};

}  // namespace Tolvar::Application::Screens
