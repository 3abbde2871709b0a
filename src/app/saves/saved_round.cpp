#include "app/saves/saved_round.h"

#include <cstddef>
#include <vector>

#include <nanobind/stl/array.h>

#include "bridge/log.h"
#include "bridge/record.h"
#include "cardrules/casters.h"

namespace quenvalor::app {
namespace {

using game::RoundSnapshot;

constexpr bridge::Import kLocalvault{"Quen5Code.localvault"};

// The most values that a record may hold, each list, tuple and dictionary and each of their items
// counted every time that it is met: a round's record held 389 at the deal and 590 after 15
// tricks. A pickle can hold one list many times over in a few bytes, and each time would become a
// copy: 3.7 KB of a trick held 500 times, of its play 500 times and of its card 500 times raised
// the game's peak memory by 255 MB.
constexpr std::size_t kMostValues = 10'000;

// Whether the value holds no more than `kMostValues`; a list that holds itself does not.
bool is_within_bounds(nb::handle value) {
    std::vector<nb::handle> pending{value};
    for (std::size_t met = 0; !pending.empty(); ++met) {
        if (met == kMostValues) return false;
        const nb::handle next = pending.back();
        pending.pop_back();
        if (nb::isinstance<nb::list>(next) || nb::isinstance<nb::tuple>(next)) {
            for (const nb::handle item : next)
                pending.push_back(item);
        } else if (nb::isinstance<nb::dict>(next)) {
            for (const auto [key, item] : nb::borrow<nb::dict>(next)) {
                pending.push_back(key);
                pending.push_back(item);
            }
        }
    }
    return true;
}

// Reads the key into the member when it is there; false when it holds something else.
template <typename T>
bool read_key(const nb::dict& record, const char* key, T& member) {
    if (!record.contains(key)) return true;
    return nb::try_cast(record[key], member);
}

}  // namespace

nb::dict to_record(const RoundSnapshot& snapshot) {
    return bridge::record(
        "game_state_id"_a = snapshot.game_state_id, "is_called"_a = snapshot.is_called,
        "called_suit"_a = snapshot.called_suit, "host_player"_a = snapshot.host_player,
        "is_anti_called"_a = snapshot.is_anti_called,
        "anti_called_trump"_a = snapshot.anti_called_trump,
        "bottom_cards"_a = snapshot.bottom_cards, "trump_rank"_a = snapshot.trump_rank,
        "trump_suit"_a = snapshot.trump_suit, "saved_scores"_a = snapshot.saved_scores,
        "saved_hands"_a = snapshot.saved_hands, "saved_partners"_a = snapshot.saved_partners,
        "saved_teams"_a = snapshot.saved_teams,
        "saved_trick_winner"_a = snapshot.saved_trick_winner,
        "trick_history"_a = snapshot.trick_history,
        "is_partner_revealed"_a = snapshot.is_partner_revealed,
        "suit_empty_players"_a = snapshot.suit_empty_players);
}

std::optional<RoundSnapshot> read_snapshot(nb::handle stored) {
    if (!nb::isinstance<nb::dict>(stored)) return std::nullopt;
    if (!is_within_bounds(stored)) {
        bridge::root_log.warning("The saved game state holds more values than a round can.");
        return std::nullopt;
    }
    const auto record = nb::borrow<nb::dict>(stored);
    RoundSnapshot snapshot;
    snapshot.game_state_id = game_state_id_of(record).value_or("");
    const bool is_read = read_key(record, "is_called", snapshot.is_called) &&
                         read_key(record, "called_suit", snapshot.called_suit) &&
                         read_key(record, "host_player", snapshot.host_player) &&
                         read_key(record, "is_anti_called", snapshot.is_anti_called) &&
                         read_key(record, "anti_called_trump", snapshot.anti_called_trump) &&
                         read_key(record, "bottom_cards", snapshot.bottom_cards) &&
                         read_key(record, "trump_rank", snapshot.trump_rank) &&
                         read_key(record, "trump_suit", snapshot.trump_suit) &&
                         read_key(record, "saved_scores", snapshot.saved_scores) &&
                         read_key(record, "saved_hands", snapshot.saved_hands) &&
                         read_key(record, "saved_partners", snapshot.saved_partners) &&
                         read_key(record, "saved_teams", snapshot.saved_teams) &&
                         read_key(record, "saved_trick_winner", snapshot.saved_trick_winner) &&
                         read_key(record, "trick_history", snapshot.trick_history) &&
                         read_key(record, "is_partner_revealed", snapshot.is_partner_revealed) &&
                         read_key(record, "suit_empty_players", snapshot.suit_empty_players);
    if (!is_read) {
        bridge::root_log.warning("The saved game state holds values of the wrong kind.");
        return std::nullopt;
    }
    if (const auto why = game::why_unplayable(snapshot)) {
        bridge::root_log.warning("The saved game state cannot be played: {}.", *why);
        return std::nullopt;
    }
    return snapshot;
}

std::optional<std::string> game_state_id_of(nb::handle record) {
    return bridge::field<std::string>(record, "game_state_id");
}

nb::list unsettled_records() {
    const bridge::Object stored = kLocalvault.call("load_unsettled_states", nb::list());
    nb::list records;
    if (!nb::isinstance<nb::list>(stored)) return records;
    for (const nb::handle each : stored) {
        if (nb::len(records) == kMostUnsettled) break;
        records.append(each);
    }
    return records;
}

nb::list as_unsettled(const nb::list& records) {
    std::vector<nb::object> all;
    for (const nb::handle each : records)
        all.push_back(nb::borrow(each));
    nb::list kept;
    for (const nb::object& each :
         last_of_each(std::move(all), [](nb::handle record) { return game_state_id_of(record); })) {
        kept.append(each);
    }
    // The last stays last.
    while (nb::len(kept) > kMostUnsettled) {
        kept.attr("pop")(nb::len(kept) - 2);
    }
    return kept;
}

void keep_unsettled(const nb::list& records) {
    kLocalvault.call("save_unsettled_states", records);
}

void forget_unsettled() {
    kLocalvault.call("unsettled_states_path").call("unlink", "missing_ok"_a = true);
}

}  // namespace quenvalor::app
