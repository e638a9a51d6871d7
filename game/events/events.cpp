/*
 * Gives the game's events by list and by name, both built from the one event list, with name
 * lookup falling back to the framework registry.
 */
#include "game/events/events.h"

namespace Tolvar::Application {

// The array is filled once, on the first call, and the returned span stays valid because the array
// is static. The list macro supplies the elements, so a new event appears here without an edit to
// this function.
std::span<IEvent* const> Events::Members() {
    static IEvent* const members[] = {TOLVAR_GAME_EVENTS(TOLVAR_LIST_EVENT)};
    return members;
}

// The game's members are compared first, so a game event is found before a framework event of the
// same name. The match is exact and walks the list one by one.
IEvent* Events::Find(std::string_view name) {
    for (IEvent* e : Members())
        if (e->Name() == name) return e;
    return ::Tolvar::Events::Find(name);
}

void Events::ClearRequest() { Clear.Call(); }

}  // namespace Tolvar::Application
