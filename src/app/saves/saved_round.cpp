#include "app/saves/saved_round.h"

#include <nanobind/stl/array.h>

#include "bridge/log.h"
#include "bridge/record.h"
#include "cardrules/casters.h"

namespace quenvalor::app {
namespace {

using game::RoundSnapshot;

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

}  // namespace quenvalor::app
