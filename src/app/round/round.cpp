/*
 * Ties the shell's game to the table and to Kivy's clock. Joining makes the game the table's
 * controls and starts a callback that delivers the round's posts on every frame; starting a game
 * joins first, so its posts have a way to the screen.
 */
#include "app/round/round.h"

#include <exception>

#include "app/shell.h"
#include "bridge/log.h"
#include "cardrules/casters.h"

namespace quenvalor::app {
namespace {

// Once a frame, the same as Kivy's own redraws.
constexpr bridge::Seconds kEveryFrame = 0s;

// An error here must not end Kivy's loop, which a callback's exception would.
void deliver_posts() {
    try {
        shell().game.deliver_posts();
    } catch (const std::exception& error) {
        bridge::root_log.exception(error, "Could not show the round: {}", error);
    }
}

}  // namespace

void start_new_game() {
    join_table();
    shell().game.new_game();
}

void join_table() {
    Shell& shell = app::shell();
    // The controls double as the mark of having joined: a second call returns here, so the frame
    // callback is not scheduled twice.
    if (shell.table.controls() != nullptr) return;
    shell.table.set_controls(&shell.game);
    bridge::schedule_interval(bridge::callback(deliver_posts), kEveryFrame);
}

void stop_rounds() {
    (void)shell().game.stop(0s);
}

bool end_rounds(bridge::Seconds patience) {
    // The round thread takes the GIL for its account calls; holding it during this wait could keep
    // the round from ending. The caller must hold the GIL on entry.
    const nb::gil_scoped_release no_gil;
    return shell().game.stop(patience);
}

void define_round_functions(nb::module_& module) {
    // The latest round's records popup.
    module.attr("records_popup") = nb::none();
    // Takes and ignores any positional arguments, such as the widget that a Kivy event passes.
    module.def("start_new_game", [](const nb::args&) { start_new_game(); });
    module
        .def(
            "_set_time_scale", [](double scale) { shell().game.set_time_scale(scale); }, "f"_a,
            "Tests: the next round's pauses, time-outs and post delays are multiplied by f.")
        .def(
            "_stack_deck", [](rules::Cards cards) { shell().game.stack_deck(std::move(cards)); },
            "cards"_a, "Tests: the next round is dealt from these 108 cards, unshuffled.");
}

}  // namespace quenvalor::app
