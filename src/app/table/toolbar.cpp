/*
 * Gives the table's buttons plain functions that need no shell from the caller, so that they can
 * be bound as callbacks. Toolbar actions are passed on to the modules that do the work, and round
 * actions go through `on_round`.
 */
#include "app/table/toolbar.h"

#include "app/account/dashboard.h"
#include "app/account/login_popup.h"
#include "app/dialogs/history_popup.h"
#include "app/dialogs/settings_popup.h"
#include "app/round/round.h"
#include "app/saves/saves.h"
#include "app/shell.h"
#include "app/table/switches.h"
#include "bridge/log.h"

namespace quenvalor::app::toolbar {
namespace {

template <typename Action>
void on_round(const Action& action) {
    // The controls are fetched at each press and not stored, so a button bound once serves
    // whichever round is on at that moment.
    if (game::Controls* controls = shell().table.controls()) action(*controls);
}

}  // namespace

void start_new_game() {
    // The `app::` is essential: without it the name would resolve to this function, which would
    // call itself without end.
    app::start_new_game();
}
void load_game() {
    saves::load_game(shell());
}
void save_game_state_local() {
    saves::save_game_state_local(shell());
}
void open_settings_popup() {
    app::open_settings_popup(shell());
}
void show_trick_history() {
    app::show_trick_history(shell());
}
void change_gui_language() {
    app::change_gui_language(shell());
}
void open_login_popup() {
    account::open_login_popup(shell());
}
void initialize_dashboard() {
    account::initialize_dashboard(shell());
}

void calling_trump(rules::Suit suit) {
    on_round([&](game::Controls& round) { round.calling_trump(suit); });
}
void reselect_cards() {
    on_round([](game::Controls& round) { round.reselect_cards(); });
}
void confirm_assign() {
    on_round([](game::Controls& round) { round.confirm_assign(); });
}
void confirm_play() {
    on_round([](game::Controls& round) { round.confirm_play(); });
}
void auto_play_toggle() {
    on_round([](game::Controls& round) { round.auto_play_toggle(); });
}

}  // namespace quenvalor::app::toolbar
