// What the table's buttons do. The round's buttons go to the round that is on, and do nothing
// while there is none; the toolbar's work comes with the saved rounds, the records and the
// account, which take these handlers over.
#pragma once

#include "bridge/callback.h"
#include "rules/card.h"

namespace quenvalor::app::toolbar {

template <typename F>
bridge::Object handler(F function) {
    return bridge::callback(function);
}

void start_new_game();
void load_game();
void save_game_state_local();
void open_settings_popup();
void show_trick_history();
void change_gui_language();
void open_login_popup();
void initialize_dashboard();

void calling_trump(rules::Suit suit);
void reselect_cards();
void confirm_assign();
void confirm_play();
void auto_play_toggle();

}  // namespace quenvalor::app::toolbar
