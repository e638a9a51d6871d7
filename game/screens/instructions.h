#pragma once
// The hint of the menu: "hold to drive" with a tapping hand. On the tutorial level it hides at
// every touch and comes back a second after every release (unless the tutorial's pause runs or
// the level has finished), also while driving.
#include <string_view>

#include "engine/tween/tween.h"
#include "game/screens/screen.h"

namespace Tolvar::Entities {
class Spine;
}

namespace Tolvar::Application::Screens {

class Instructions : public Screen {
public:
    static constexpr std::string_view tapAnimationName = "animation";
    static constexpr float textDelay = 1.0f;
    static constexpr float pointerUpDelay = 1.0f;

    ::Tolvar::Entities::Spine* tapSpine = nullptr;
    ::Tolvar::Entities::Node* text = nullptr;
    Engine::Sequence pointerUpTimer;

    Instructions();
    void Subscribe() override;
    void Unsubscribe() override;
    void OnStartShowing() override;
    void OnStartHiding() override;

    void StartTapAnimation();
    bool IsShowInstructions() const;
    void OnStateChanged();
    void OnPointerDown();
    void OnPointerUp();
    void OnLaunchStarted();

protected:
    void BuildLayout() override;

private:
    bool wasBoosted = false;
};

}  // namespace Tolvar::Application::Screens
