// Vibration on a desktop: a rumble of the haptic device SDL finds (a game controller's), and
// nothing where there is none.
#include "engine/platform/haptics.h"
#include "framework/services/desktop_bindings.h"
#include "framework/services/device/vibration.h"

namespace Tolvar::Desktop {

namespace {
void Rumble(Vibration::Style style) {
    switch (style) {
        case Vibration::Style::Light:
            Engine::Haptics::Rumble(0.3f, 40);
            break;
        case Vibration::Style::Medium:
            Engine::Haptics::Rumble(0.6f, 80);
            break;
        case Vibration::Style::Heavy:
            Engine::Haptics::Rumble(1.0f, 150);
            break;
    }
}
}  // namespace

void BindVibration() {
    Vibration::Initialize();
    Vibration::vibrate += &Rumble;
    Vibration::isAvailable += &Engine::Haptics::Available;
}

}  // namespace Tolvar::Desktop
