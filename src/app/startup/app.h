// The application: its splash screen while the start goes on, the table screen after it, the
// sounds, and an end that leaves no thread behind.
#pragma once

#include "bridge/python.h"

namespace quenvalor::app {

void define_app_classes(nb::module_& module);

// Runs the application until its window closes.
void main();

// Keeps the table's sizes in step with the window, and draws the table again.
void on_window_resize();

}  // namespace quenvalor::app
