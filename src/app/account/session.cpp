/*
 * Moves the shell in and out of the logged-in state and decides whether an answer from the account
 * still counts. An ask copies the session's log-in mark and its change counter for each setting,
 * and `is_current` and `may_take` later compare that copy with the live values. A player's change
 * has to pass through `note_change`, or an older profile could overwrite it.
 */
#include "app/account/session.h"

#include "app/account/dashboard.h"
#include "app/dialogs/settings_popup.h"

namespace quenvalor::app::account {

void show_logged_in(Shell& shell) {
    shell.session.is_logged_in = true;
    const auto table = shell.table.root();
    if (!table) return;
    table->get("login_button").set("text", shell.texts.logout_button_text);
    for (const char* name : {"dashboard_button", "save_button", "load_button"}) {
        table->get(name).set("disabled", false);
    }
}

void log_out_locally(Shell& shell) {
    shell.session.is_logged_in = false;
    shell.session.begin();
    if (const auto table = shell.table.root()) {
        table->get("login_button").set("text", shell.texts.login_button_text);
        table->get("dashboard_button").set("disabled", true);
        close_friend_panel(*table);
    }
    shell.player_records = {};

    const Settings kept = shell.settings;
    // The save must fall between this reset and the copies below: copied back any earlier, the
    // five kept values would reach the file too.
    shell.settings = Settings{};
    (void)keep_settings(shell);
    shell.settings.language = kept.language;
    shell.settings.background_theme = kept.background_theme;
    shell.settings.music_file = kept.music_file;
    shell.settings.music_on = kept.music_on;
    shell.settings.sound_effect_on = kept.sound_effect_on;
    shell.table.update_player_local_display(0);
}

void begin_login(Shell& shell) {
    shell.session.begin();
    shell.settings.unsent = {};
}

void restore_login(Shell& shell) {
    shell.session.begin();
    shell.session.settings_for_account = shell.settings.unsent;
}

ProfileAsk ask_profile(const Shell& shell) {
    return {.login = shell.session.login, .changes = shell.session.changes};
}

bool is_current(const Shell& shell, const ProfileAsk& ask) {
    return ask.login == shell.session.login;
}

bool may_take(const Shell& shell, const ProfileAsk& ask, AccountSetting setting) {
    // If the avatar's counter is 2 at the ask and 3 at the answer, the avatar is refused while an
    // unchanged language may still be taken. The unsent mark covers changes made before the ask.
    return is_current(shell, ask) && ask.changes[setting] == shell.session.changes[setting] &&
           !shell.settings.unsent[setting];
}

void note_change(Shell& shell, AccountSetting setting) {
    Session& session = shell.session;
    session.settings_for_account[setting] = true;
    ++session.changes[setting];
    if (session.is_logged_in) shell.settings.unsent[setting] = true;
}

}  // namespace quenvalor::app::account
