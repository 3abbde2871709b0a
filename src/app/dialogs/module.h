// The player's progress, the settings and the trick history as the module offers them to Python.
#pragma once

#include "bridge/python.h"

namespace quenvalor::app {

void define_dialog_operations(nb::module_& module);

}  // namespace quenvalor::app
