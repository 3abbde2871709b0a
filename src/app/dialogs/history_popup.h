// The History button's chooser: how many of the round's latest finished tricks to see again. After
// the round they are shown at once; during it, before the next computer player's turn.
#pragma once

namespace quenvalor::app {

class Shell;

void show_trick_history(const Shell& shell);

}  // namespace quenvalor::app
