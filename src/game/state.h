// A round as its thread holds it: the call, the anti-calls, the sides, the tricks, the scores and
// the four seats. The snapshot is the part of it that is taken at the top of every trick, so that
// the round can be taken up again at the start of that trick; it owns copies of all that it holds.
#pragma once

#include <array>
#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/progression.h"
#include "game/table.h"
#include "rules/card.h"
#include "rules/player.h"
#include "rules/trick.h"
#include "rules/trump.h"

namespace quenvalor::game {

// The suits and jokers of which a seat holds both calling cards.
using AntiCallOptions = std::vector<rules::Suit>;
// The seats that may anti-call, in the order in which a pass offers it to them.
using AntiCallers = std::vector<std::pair<rules::PlayerId, AntiCallOptions>>;

struct RoundState {
    // The call.
    bool is_called = false;
    std::optional<rules::Suit> called_suit;
    std::optional<rules::PlayerId> host_player;

    // The anti-calls. Each must rank above the one before it.
    bool is_anti_called = false;
    std::optional<rules::Suit> anti_called_trump;
    int anti_called_trump_value = 0;
    std::optional<rules::PlayerId> last_anti_called_player;
    AntiCallers anti_player_able_list;

    // The sides.
    bool is_partner_revealed = false;
    rules::Team defense_team;
    rules::Team attack_team;
    std::vector<rules::Suit> non_trump_suits;

    // The tricks, and the seats as they stand at the top of the next one.
    std::vector<rules::Trick> trick_history;
    SeatScores saved_scores{};
    std::array<rules::Cards, rules::kSeats> saved_hands;
    std::array<rules::Team, rules::kSeats> saved_partners;
    std::array<rules::Team, 2> saved_teams;
    rules::PlayerId saved_trick_winner = 0;
    rules::VoidTable suit_empty_players;
    bool is_game_over = false;

    rules::Cards bottom_cards;
    rules::Trump trump;
    Score total_attack_score = 0;

    std::array<rules::Player, rules::kSeats> seats;
};

struct RoundSnapshot {
    std::string game_state_id;
    bool is_called = false;
    std::optional<rules::Suit> called_suit;
    std::optional<rules::PlayerId> host_player;
    bool is_anti_called = false;
    std::optional<rules::Suit> anti_called_trump;
    rules::Cards bottom_cards;
    rules::Rank trump_rank = rules::LEAD_RANK;
    std::optional<rules::Suit> trump_suit;
    SeatScores saved_scores{};
    std::array<rules::Cards, rules::kSeats> saved_hands;
    std::array<rules::Team, rules::kSeats> saved_partners;
    // The defenders, then the attackers.
    std::array<rules::Team, 2> saved_teams;
    rules::PlayerId saved_trick_winner = 0;
    std::vector<rules::Trick> trick_history;
    bool is_partner_revealed = false;
    rules::VoidTable suit_empty_players;

    friend bool operator==(const RoundSnapshot&, const RoundSnapshot&) = default;
};

// What a save keeps: a snapshot, and the attackers' points as they stood when it was taken.
struct SavedRound {
    RoundSnapshot snapshot;
    Score total_attack_score = 0;

    friend bool operator==(const SavedRound&, const SavedRound&) = default;
};

// "Quen5-", the nickname, "-" and the whole seconds since the epoch: two snapshots taken in the
// same second share it.
std::string game_state_id(std::string_view nickname, std::chrono::system_clock::time_point taken);

RoundSnapshot take_snapshot(const RoundState& state, std::string game_state_id);

// Why a snapshot read back from a file cannot have been taken in a round, or nothing when it can:
// hands or sides missing, hands of unequal size, a seat out of range, a third copy of a card, or
// a finished trick that is not four plays of equal size.
std::optional<std::string> why_unplayable(const RoundSnapshot& snapshot);

// Puts a snapshot's round back into a state whose seats are still to be dealt their hands.
void restore(RoundState& state, const RoundSnapshot& snapshot);

}  // namespace quenvalor::game
