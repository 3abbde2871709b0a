// What the handlers of one settings popup share: its fields, the seat chooser with its resting
// text and seat names, and the popup, which also holds the music file picked while it is open.
#pragma once

#include <string>
#include <tuple>
#include <vector>

#include "app/dialogs/ui.h"
#include "rules/trick.h"

namespace quenvalor::app {

class Shell;

struct SettingsForm {
    Widget name_input;
    Widget music_toggle_switch;
    Widget sound_effect_toggle_switch;
    Widget avatar_spinner;
    std::string avatar_spinner_text;
    std::vector<std::string> player_name_list;
    Popup settings_popup;

    [[nodiscard]] auto members() const {
        return std::tie(name_input, music_toggle_switch, sound_effect_toggle_switch, avatar_spinner,
                        avatar_spinner_text, player_name_list, settings_popup);
    }
};

// The picked music file's full path, or None.
inline constexpr const char* kSelectedMusic = "selected_music";

// The avatar chooser opens for a seat that the seat spinner names.
void select_avatar_popup(const SettingsForm& form, const std::string& player_name);
// The player's choice of a seat's avatar. The human's may go up over the account's from then on.
void change_avatar(Shell& shell, rules::PlayerId seat, std::string name);
// The seat's picture on the table shows its avatar in the settings at once.
void show_avatar(const Shell& shell, rules::PlayerId seat);
void choose_music(const SettingsForm& form);

}  // namespace quenvalor::app
