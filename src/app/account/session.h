// The table in and out of the logged-in state. Logging in opens the account's buttons; logging
// out, or losing the account, puts the records and the player's settings back to their defaults
// and shows the default player at the human's seat.
#pragma once

namespace quenvalor::app {
class Shell;
}

namespace quenvalor::app::account {

void show_logged_in(Shell& shell);

// The settings file gets the defaults. The interface keeps its language, theme and sounds until
// the next start, which reads them from the file.
void log_out_locally(Shell& shell);

}  // namespace quenvalor::app::account
