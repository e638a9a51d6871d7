#pragma once
// The one macro through which registries declare their members: each event is a static
// member named like the event, constant-initialised, so every event exists before any code runs
// and no start-up order can observe a registry half-filled.
#include "framework/events/event.h"

#define TOLVAR_DECLARE_EVENT(eventName, ...) \
    static inline constinit ::Tolvar::Event<__VA_ARGS__> eventName{#eventName};
#define TOLVAR_LIST_EVENT(eventName, ...) &eventName,
