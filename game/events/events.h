#pragma once
// The game event registry. It derives from the framework registry, so framework events are
// reachable through either name (Tolvar::Application::Events::Reset is Tolvar::Events::Reset).
#include <span>
#include <string_view>

#include "framework/events/events.h"
#include "game/events/game_event_list.h"

namespace Tolvar::Application {

class Events : public ::Tolvar::Events {
public:
    TOLVAR_GAME_EVENTS(TOLVAR_DECLARE_EVENT)

    // The game's own members, in declaration order (framework members: Tolvar::Events::Members).
    static std::span<IEvent* const> Members();
    // A game or framework member by name; nullptr when there is none.
    static IEvent* Find(std::string_view name);

    // Calls Clear.
    static void ClearRequest();
};

}  // namespace Tolvar::Application
