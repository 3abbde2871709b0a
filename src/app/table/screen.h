// The table screen and the table itself: `SinglePlayerScreen` builds the one `GameScreen` with
// its whole widget tree, every button bound.
#pragma once

#include "bridge/classes.h"

namespace quenvalor::app {

void define_table_classes(nb::module_& module);

// The operations of `GameScreen`, for the class to hold.
void add_table_operations(bridge::Class& game_screen);

}  // namespace quenvalor::app
