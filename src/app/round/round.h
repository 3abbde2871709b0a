// The round on the table. New deals one on the game's own thread, every frame shows what the round
// has posted, and the application's end stops it. The test seams reach the game from Python.
#pragma once

#include "bridge/clock.h"
#include "bridge/python.h"

namespace quenvalor::app {

// The New button's work. The first press joins the game to the table.
void start_new_game();
// From then on the table's buttons reach the game, and every frame shows what its round has
// posted. New and Load do it first; it is done once.
void join_table();

// Stops every round at once, without waiting for its thread: the event loop is ending.
void stop_rounds();
// Waits for the rounds' threads, without the GIL. False when one is still busy after `patience`.
[[nodiscard]] bool end_rounds(bridge::Seconds patience);

// `_set_time_scale` and `_stack_deck`.
void define_round_functions(nb::module_& module);

}  // namespace quenvalor::app
