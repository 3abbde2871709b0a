// A seat is an ordinary Python object whose members are ordinary lists and dictionaries, so that a
// caller may append to `hand` or share one void table among the seats. They are read at each call.
#pragma once

#include <nanobind/nanobind.h>

namespace quenvalor::cardrules {

// Adds RuleBasedBot and find_partners.
void bind_seats(nanobind::module_& module);

}  // namespace quenvalor::cardrules
