#pragma once
// The start screen: the game's logo and the store button. The menu stays as it is while the
// settings are open over it and goes at once when the store opens.
#include "game/screens/screen.h"

namespace Tolvar::Entities {
class Button;
class Spine;
}  // namespace Tolvar::Entities

namespace Tolvar::Application::Screens {

class Menu : public Screen {
public:
    static constexpr float storeButtonHideShift = -500.0f;

    ::Tolvar::Entities::Node* logo = nullptr;
    ::Tolvar::Entities::Button* buttonStore = nullptr;
    ::Tolvar::Entities::Spine* storeButtonSpine = nullptr;

    Menu();
    void Subscribe() override;
    void Unsubscribe() override;
    void OnStartShowing() override;
    void OnStartHiding() override;

    void OnStateChanged();
    void OnPreReset();
    void OnLaunchStarted();
    void OnSettingsButtonClicked();
    void OnStoreButtonClocked();

protected:
    void BuildLayout() override;

private:
    // The store is offered when the game has a store screen to open.
    bool HasStore();
    int storeKnown = -1;
};

}  // namespace Tolvar::Application::Screens
