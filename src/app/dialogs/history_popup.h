// The History button's chooser: how many of the round's latest finished tricks to see again. After
// the round they are shown at once; during it, before the next computer player's turn.
#pragma once

#include <cstddef>
#include <vector>

namespace quenvalor::app {

class Shell;

void show_trick_history(const Shell& shell);

// The counts offered when `num_tricks` may be shown at most: 1, 4, 7 and on, then `num_tricks`.
std::vector<std::size_t> offered_counts(std::size_t num_tricks);

}  // namespace quenvalor::app
