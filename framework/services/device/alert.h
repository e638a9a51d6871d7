#pragma once
// A message box of the platform (title and message, one button). Unbound: nothing is shown.
#include <string>

#include "framework/services/bridge/slot.h"

namespace Tolvar {

class Alert {
public:
    static inline ActionSlot<void(const std::string& title, const std::string& message)> show;

    static void Show(const std::string& title, const std::string& message) { show(title, message); }
    static void ResetForTests() { show.Clear(); }
};

}  // namespace Tolvar
