// The account dashboard: the player's card with the greeting, the avatar and its upload, and the
// language; tabs with the game statistics, the account's deletion (not on iOS) and the way into
// the friends panel; and Close and Feedback. It opens only online and logged in, once the
// account's profile has come and been copied into the settings. Its texts keep the language it
// was opened in.
#pragma once

#include <string>
#include <tuple>

#include "app/dialogs/ui.h"

namespace quenvalor::app {
class Shell;
}

namespace quenvalor::app::account {

// What the dashboard's handlers share.
struct Dashboard {
    Popup dashboard_popup;
    Widget avatar_img;
    bridge::Object account_desk;  // None on iOS.
    std::string language;         // "ENG" or "CHN".
    std::string nick_name;

    [[nodiscard]] auto members() const {
        return std::tie(dashboard_popup, avatar_img, account_desk, language, nick_name);
    }
    [[nodiscard]] bridge::Language shown() const { return bridge::language_of_setting(language); }
};

// The table's Account button: a loading text, and the dashboard a tenth of a second later.
void initialize_dashboard(Shell& shell);
void open_dashboard_popup(Shell& shell, const std::string& language);

// The friends panel shows the account's friends and tells the server that the account is online:
// it goes with the account. Closes the panel if it is open, and stops its heartbeat at once.
void close_friend_panel(const Widget& table);

void upload_avatar(const Dashboard& dashboard);
void delete_account(const Dashboard& dashboard);
void send_feedback(const Dashboard& dashboard);

}  // namespace quenvalor::app::account
