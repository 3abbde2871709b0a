// The texts of the table that follow the interface language, from the two language files. They
// hold the same keys: prompts and notices, seat markers, captions, the window title, the title of
// each level and the name of each suit.
#pragma once

#include <string>
#include <vector>

#include "bridge/language.h"
#include "rules/card.h"

namespace quenvalor::app {

// The captions of the table's labels and buttons, read once at the start: after a switch of the
// language they are translated in place.
struct Captions {
    std::string call_label_text, trump_label_text, score_label_text;
    std::string new_button_text, save_button_text, load_button_text, settings_button_text;
    std::string dashboard_button_text, language_button_text;
    std::string reselect_button_text, assign_button_text, play_button_text;
};

struct LanguageTexts {
    std::string window_title;
    std::string player_host_text, player_name_text;
    std::string player_partner_text_1, player_partner_text_2;
    std::vector<std::string> player_level_titles;
    std::string baguo_message;
    rules::BySuit<std::string, 6> suit_names;
    std::string assign_message;
    std::string play_message_0, play_message_1, play_message_2, play_message_3, play_message_4,
        play_message_5, play_message_6;
    std::string flush_message_1, flush_message_2, flush_message_3, flush_message_S;
    std::string protect_host_message_s, protect_host_message_f;
    std::string no_call_message, wait_anti_call_message, ask_anti_call_message;
    std::string wait_assign_bottom_message, no_anti_call_message;
    std::string reveal_called_card_message, partner_revealed_message;
    std::string show_trick_history_message, complete_trick_history_message;
    std::string history_button_text, auto_button_text, manual_button_text;
    std::string login_button_text, logout_button_text;

    Captions captions;

    // A level beyond the list has the last title.
    [[nodiscard]] const std::string& title(std::int64_t current_title_level) const;
    [[nodiscard]] const std::string& suit_name(rules::Suit suit) const { return suit_names[suit]; }
};

// Reads the file of the language. The captions are read only when `with_captions`; otherwise
// those of `texts` stay. Throws, with the file's name, when a key is missing or of another kind.
void set_gui_language(LanguageTexts& texts, bridge::Language to_language, bool with_captions);

// How many titles there are, the last standing for every level beyond.
std::int64_t title_level_in_range(std::int64_t current_title_level, std::size_t titles);

}  // namespace quenvalor::app
