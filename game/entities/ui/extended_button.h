#pragma once
// A button that appears with a little bounce, may idle (derived buttons), and shakes when what it
// offers is refused (an advert that did not pay out, a purchase that cannot be made). It keeps
// the place it woke at as its default position; being enabled puts it back there, at scale 0
// when it is meant to appear only through AnimateShow.
//
// For an interface element the position is its anchored position (its place relative to its
// anchor), so the default stays right whatever size the parent later takes.
#include <string_view>

#include "engine/core/vector.h"
#include "framework/entities/button.h"

namespace Tolvar::Application::Entities {

class ExtendedButton : public ::Tolvar::Entities::Button {
public:
    static constexpr std::string_view shakeTweenName = "shakeTweenName";

    bool isAutoSetScaleToZero = false;
    Engine::Vector3 defaultPosition;

    void Awake() override;
    void OnEnable() override;
    void ResetDefaultPosition();

    // Scale to 1 over 0.3 s (out-back), then AnimateIdle.
    virtual void AnimateShow();
    virtual void AnimateIdle() {}
    // Raises DeniedPurchase and shakes sideways from the default position (restarting a shake
    // already running).
    virtual void Shake();

protected:
    Engine::Vector3 PlacedPosition() const;
    void SetPlacedPosition(Engine::Vector3 position);
};

}  // namespace Tolvar::Application::Entities
