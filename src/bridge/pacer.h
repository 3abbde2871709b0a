// Debouncing. A paced callback runs at once on the first firing of an event, and not again until
// the pause has passed, so a double click acts once.
#pragma once

#include "bridge/clock.h"
#include "bridge/python.h"

namespace quenvalor::bridge {

// Called with the event's own arguments, then `extra` and `keywords`.
Object paced(const Object& callable, Seconds pause, const nb::args& extra = {},
             const nb::kwargs& keywords = {});

}  // namespace quenvalor::bridge
