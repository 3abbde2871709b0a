#include "game/state.h"

namespace quenvalor::game {

std::string game_state_id(std::string_view nickname, std::chrono::system_clock::time_point taken) {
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

}  // namespace quenvalor::game
