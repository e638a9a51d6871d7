#pragma once
// Argument types of framework events that belong to other subsystems. Only pointers and
// references to them cross the event bus, so a declaration is enough here.
#include <functional>
#include <string>

namespace Tolvar {
class AnalyticsEvent;
namespace Entities {
class Node;
}
namespace Screens {
class Screen;
}
namespace Popups {
class Popup;
}
// A completion callback handed to subscribers; may be empty.
using Action = std::function<void()>;
}  // namespace Tolvar
