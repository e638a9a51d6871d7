// Alerts on a desktop: the overlay dialog with one button.
#include "framework/services/bridge/desktop_dialog.h"
#include "framework/services/desktop_bindings.h"
#include "framework/services/device/alert.h"

namespace Tolvar::Desktop {

void BindAlert() {
    Alert::show +=
        [](const std::string& title, const std::string& message) { Dialog::Show(title, message, {"OK"}); };
}

}  // namespace Tolvar::Desktop
