/*
 * Carries the resumable part of a round between the live state and a snapshot, and judges whether
 * a snapshot could come from a real round. take_snapshot() copies the fields out and restore()
 * copies them back, so a field added to the snapshot has to be handled in both. restore() checks
 * nothing itself, so a snapshot read from a file has to pass why_unplayable() first. The helpers
 * each test one rule, hold no state, and leave the wording of the reason to why_unplayable().
 */
#include "game/state.h"

#include <algorithm>
#include <map>

namespace quenvalor::game {
namespace {

bool is_seat(rules::PlayerId player) {
    return player >= 0 && player < rules::kSeats;
}

// An empty team passes, which lets through a seat without partners and a suit in which nobody is
// void. Where emptiness matters, as in are_sides(), the caller tests for it.
bool are_seats(const rules::Team& players) {
    return std::ranges::all_of(players, is_seat);
}

// A finished trick: one play of each seat, all of the same size.
bool is_finished_trick(const rules::Trick& trick) {
    if (trick.size() != rules::kSeats) return false;
    std::array<bool, rules::kSeats> played{};
    for (const rules::Play& play : trick) {
        // The exchange marks the seat and returns its earlier mark, so a second play by one seat
        // fails. The range test has to come first, because at() throws for a seat outside the
        // array.
        if (!is_seat(play.player_id) || std::exchange(played.at(play.player_id), true)) {
            return false;
        }
        if (play.cards.empty() || play.cards.size() != trick.front().cards.size()) return false;
    }
    return true;
}

// Each seat on exactly one side.
bool are_sides(const std::array<rules::Team, 2>& teams) {
    // Counts how often each seat is named. Sides {0, 2} and {1, 3} give 1, 1, 1, 1 and pass; {0,
    // 2} and {1, 2} give 1, 1, 2, 0 and fail. A seat named twice on one side fails as well.
    std::array<int, rules::kSeats> sides{};
    for (const rules::Team& team : teams) {
        if (team.empty() || !are_seats(team)) return false;
        for (const rules::PlayerId player : team) {
            ++sides.at(player);
        }
    }
    return std::ranges::all_of(sides, [](int count) { return count == 1; });
}

// Adds up the bottom cards, the hands and the finished tricks together, so a card held twice and
// also played once is caught though no single place shows it three times.
bool has_third_copy(const RoundSnapshot& snapshot) {
    std::map<rules::Card, int> copies;
    const auto count = [&](const rules::Cards& cards) {
        for (const rules::Card card : cards) {
            ++copies[card];
        }
    };
    count(snapshot.bottom_cards);
    for (const rules::Cards& hand : snapshot.saved_hands) {
        count(hand);
    }
    for (const rules::Trick& trick : snapshot.trick_history) {
        for (const rules::Play& play : trick) {
            count(play.cards);
        }
    }
    return std::ranges::any_of(copies,
                               [](const auto& entry) { return entry.second > rules::kCopies; });
}

}  // namespace

std::string game_state_id(std::string_view nickname, std::chrono::system_clock::time_point taken) {
    // The cast drops the fraction: the nickname Ann at 12.9 seconds after the epoch gives
    // "Quen5-Ann-12".
    const auto seconds =
        std::chrono::duration_cast<std::chrono::seconds>(taken.time_since_epoch()).count();
    return "Quen5-" + std::string(nickname) + "-" + std::to_string(seconds);
}

RoundSnapshot take_snapshot(const RoundState& state, std::string game_state_id) {
    return {
        .game_state_id = std::move(game_state_id),
        .is_called = state.is_called,
        .called_suit = state.called_suit,
        .host_player = state.host_player,
        .is_anti_called = state.is_anti_called,
        .anti_called_trump = state.anti_called_trump,
        .bottom_cards = state.bottom_cards,
        .trump_rank = state.trump.rank,
        .trump_suit = state.trump.suit,
        .saved_scores = state.saved_scores,
        .saved_hands = state.saved_hands,
        .saved_partners = state.saved_partners,
        .saved_teams = state.saved_teams,
        .saved_trick_winner = state.saved_trick_winner,
        .trick_history = state.trick_history,
        .is_partner_revealed = state.is_partner_revealed,
        .suit_empty_players = state.suit_empty_players,
    };
}

std::optional<std::string> why_unplayable(const RoundSnapshot& snapshot) {
    // The first hand is the measure for the others. Once it is known not to be empty, another
    // empty hand is reported as unequal size.
    const rules::Cards& first_hand = snapshot.saved_hands.front();
    if (first_hand.empty()) return "a hand is missing";
    if (std::ranges::any_of(snapshot.saved_hands, [&](const rules::Cards& hand) {
            return hand.size() != first_hand.size();
        })) {
        return "the hands are of unequal size";
    }
    if (!are_sides(snapshot.saved_teams)) return "the sides are missing or overlap";
    const bool are_partners_seats = std::ranges::all_of(snapshot.saved_partners, are_seats);
    const bool are_voids_seats = std::ranges::all_of(snapshot.suit_empty_players.values, are_seats);
    if (!is_seat(snapshot.saved_trick_winner) || !is_seat(snapshot.host_player.value_or(0)) ||
        !are_partners_seats || !are_voids_seats) {
        return "a seat is out of range";
    }
    if (!std::ranges::all_of(snapshot.trick_history, is_finished_trick)) {
        return "a finished trick is not one play of each seat";
    }
    if (has_third_copy(snapshot)) return "a card is there three times";
    return std::nullopt;
}

// Touches only what the snapshot holds. The seats, defense_team, attack_team and
// total_attack_score keep their values; SavedRound carries the attackers' points beside the
// snapshot.
void restore(RoundState& state, const RoundSnapshot& snapshot) {
    state.is_called = snapshot.is_called;
    state.called_suit = snapshot.called_suit;
    state.host_player = snapshot.host_player;
    state.is_anti_called = snapshot.is_anti_called;
    state.anti_called_trump = snapshot.anti_called_trump;
    state.bottom_cards = snapshot.bottom_cards;
    state.trump = {.suit = snapshot.trump_suit, .rank = snapshot.trump_rank};
    state.saved_scores = snapshot.saved_scores;
    state.saved_hands = snapshot.saved_hands;
    state.saved_partners = snapshot.saved_partners;
    state.saved_teams = snapshot.saved_teams;
    state.saved_trick_winner = snapshot.saved_trick_winner;
    state.trick_history = snapshot.trick_history;
    state.is_partner_revealed = snapshot.is_partner_revealed;
    state.suit_empty_players = snapshot.suit_empty_players;
}

}  // namespace quenvalor::game
