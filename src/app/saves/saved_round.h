// The saved-round file holds one round snapshot as a pickled record of plain values: seventeen
// keys, cards as (rank, suit) pairs, tricks as lists of (player_id, cards) pairs and the void
// seats by suit. The server's copy of the save names the same snapshot by its id. The unsettled
// file holds a list of such records, newest first: the rounds that the server may still name
// after saves whose answer never came. Its last is the round that the server took or named last,
// when one was known as the list began, and the cap on the list never pushes that one out.
#pragma once

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "bridge/python.h"
#include "game/state.h"

namespace quenvalor::app {

// The most rounds that the unsettled file keeps, and Load reads of it: a save without an answer
// keeps one more.
inline constexpr std::size_t kMostUnsettled = 8;

nb::dict to_record(const game::RoundSnapshot& snapshot);

// A record read back. A key that it lacks takes its default, one that holds a value of another
// kind makes it unreadable; and so does a snapshot that no round can have left. The reason is
// logged.
std::optional<game::RoundSnapshot> read_snapshot(nb::handle stored);

// The id that a record or the server's copy names the save by; none when it holds no text.
std::optional<std::string> game_state_id_of(nb::handle record);

// The unsettled file's records as they were stored, newest first and `kMostUnsettled` at most;
// none when there is no file, or it holds no list.
nb::list unsettled_records();
// The values in their order, each id once, at the last place where it stands: of the rounds saved
// newest first, each round at its oldest place.
template <typename Value, typename IdOf>
std::vector<Value> last_of_each(std::vector<Value> values, const IdOf& id_of) {
    std::vector<Value> kept;
    for (auto value = values.begin(); value != values.end(); ++value) {
        const auto is_same = [&](const Value& later) { return id_of(later) == id_of(*value); };
        if (std::find_if(std::next(value), values.end(), is_same) == values.end()) {
            kept.push_back(std::move(*value));
        }
    }
    return kept;
}

// Records, newest first, as the unsettled file keeps them: each round once, at the oldest place
// where it stands, and `kMostUnsettled` at most, the last kept whatever the cap drops before it.
nb::list as_unsettled(const nb::list& records);
// Writes the unsettled file. Raises as the file system does.
void keep_unsettled(const nb::list& records);
// The server's word has settled which round it names, so the unsettled file goes. Raises as the
// file system does.
void forget_unsettled();

}  // namespace quenvalor::app
