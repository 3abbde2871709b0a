// The table in and out of the logged-in state, and what belongs to one log-in. Logging in opens the
// account's buttons; logging out, or losing the account, puts the records and the player's
// settings back to their defaults and shows the default player at the human's seat. An answer to a
// call of a log-in that has ended is dropped, and a profile never undoes a change of the player's
// that the account has not taken, nor one made after it was asked for.
#pragma once

#include "app/shell.h"

namespace quenvalor::app::account {

void show_logged_in(Shell& shell);

// The settings file gets the defaults. The interface keeps its language, theme and sounds until
// the next start, which reads them from the file.
void log_out_locally(Shell& shell);

// A log-in through the form begins: none of the changes that the settings file keeps as unsent is
// this account's.
void begin_login(Shell& shell);
// A log-in kept from the last run is restored: the changes that the player made in it and that
// the account has not taken are still the player's, and may go up.
void restore_login(Shell& shell);

// What a profile about to be asked for is asked under.
ProfileAsk ask_profile(const Shell& shell);
// Whether the answer to that ask belongs to the log-in in force.
bool is_current(const Shell& shell, const ProfileAsk& ask);
// Whether that profile may set the setting: its log-in is in force, the player has not changed the
// setting since it was asked for, and the account has taken every change of it.
bool may_take(const Shell& shell, const ProfileAsk& ask, AccountSetting setting);

// The player changed one of the settings that the account keeps too. Once logged in, it may go up
// over the account's from now on, and stays on this device until a push of it is taken.
void note_change(Shell& shell, AccountSetting setting);

}  // namespace quenvalor::app::account
