// The saved-round file holds one round snapshot as a pickled record of plain values: seventeen
// keys, cards as (rank, suit) pairs, tricks as lists of (player_id, cards) pairs and the void
// seats by suit. The server's copy of the save names the same snapshot by its id.
#pragma once

#include <optional>
#include <string>

#include "bridge/python.h"
#include "game/state.h"

namespace quenvalor::app {

nb::dict to_record(const game::RoundSnapshot& snapshot);

// A record read back. A key that it lacks takes its default, one that holds a value of another
// kind makes it unreadable; and so does a snapshot that no round can have left. The reason is
// logged.
std::optional<game::RoundSnapshot> read_snapshot(nb::handle stored);

// The id that a record or the server's copy names the save by; none when it holds no text.
std::optional<std::string> game_state_id_of(nb::handle record);

}  // namespace quenvalor::app
