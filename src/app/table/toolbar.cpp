#include "app/table/toolbar.h"

#include "app/account/dashboard.h"
#include "app/account/login_popup.h"
#include "app/round/round.h"
#include "app/shell.h"
#include "bridge/log.h"

namespace quenvalor::app::toolbar {
namespace {

template <typename Action>
void on_round(const Action& action) {
    if (game::Controls* controls = shell().table.controls()) action(*controls);
}

void not_yet(const char* button) {
    bridge::root_log.info("The {} button has nothing to do yet.", button);
}

}  // namespace

void start_new_game() {
    app::start_new_game();
}
void load_game() {
    not_yet("Load");
}
void save_game_state_local() {
    not_yet("Save");
}
void open_settings_popup() {
    not_yet("Settings");
}
void show_trick_history() {
    not_yet("History");
}
void change_gui_language() {
    not_yet("language");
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
