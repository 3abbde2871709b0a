// The Save and Load buttons. Save keeps the snapshot of the trick in play in the saved-round file
// and tells the game server of it; Load checks the file against the server's copy, which also
// counts the loads, and takes the round up again where it was saved. A save that the server
// refuses leaves the one before it loadable, and one whose answer never comes leaves both: Load
// takes whichever the server's copy names.
#pragma once

namespace quenvalor::app {
class Shell;
}

namespace quenvalor::app::saves {

void save_game_state_local(Shell& shell);
void load_game(Shell& shell);

}  // namespace quenvalor::app::saves
