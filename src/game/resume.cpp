// A saved round taken up again at the start of the trick in which it was saved. The seats are
// rebuilt from the snapshot, each remembering the finished tricks, and the table is drawn as it
// stood then: the hand, the bottom face down, the host's mark, both suit icons and the seats'
// points. The finished tricks are shown again before the trick loop goes on; the calling is over,
// and the round is not offered for saving again.
#include "game/replay.h"
#include "game/round.h"

namespace quenvalor::game {
namespace {

constexpr Seconds kHostMarkDelay{0.2};
constexpr Seconds kIconsDelay{0.3};
constexpr Seconds kBeforeTricks{2};

}  // namespace

void Round::resume_saved_round() {
    link_.log(LogLevel::Info, "------ Starting from saved game state. ------");
    restore(state_, saved_->snapshot);
    state_.total_attack_score = saved_->total_attack_score;
    link_.post(kPostDelay, [](Table& table) { table.clear_host_label(); });
    link_.post(kPostDelay,
               [](Table& table) { table.update_bottom_display(BottomDisplay::Hidden, {}); });
    link_.post(kPostDelay, [](Table& table) { table.clear_trick_display(); });
    link_.post(kPostDelay, disable_calling_buttons);

    for (rules::PlayerId player = 0; player < rules::kSeats; ++player) {
        seat(player) = {
            .player_id = player,
            .nickname = nickname(player),
            .partner_id = state_.saved_partners.at(player),
            .trump_suit = state_.trump.suit,
            .trump_rank = state_.trump.rank,
            .score = state_.saved_scores.at(player),
            .hand = state_.saved_hands.at(player),
            .is_anti_called = state_.is_anti_called,
            .suit_empty_players = state_.suit_empty_players,
            .trick_history = state_.trick_history,
        };
    }
    state_.defense_team = state_.saved_teams[0];
    state_.attack_team = state_.saved_teams[1];

    show_human_hand();
    post_bottom(BottomDisplay::FaceDown);
    link_.post(kHostMarkDelay,
               [host = host()](Table& table) { table.mark_seat(host, SeatMark::Host); });
    link_.post(kIconsDelay, [called = state_.called_suit, trump = state_.trump.suit](Table& table) {
        table.update_trump_display(called, trump);
    });
    post_scores(kIconsDelay);
    human_.resume_tricks(state_.trick_history, state_.total_attack_score);

    // The replay begins on the table as drawn above.
    link_.pause(kIconsDelay);
    if (!state_.trick_history.empty()) {
        link_.pause(post_replay(link_, state_.trick_history, {}, state_.trump));
    }
    link_.enable_button(Button::Reselect, true);
    link_.pause(kBeforeTricks);
}

}  // namespace quenvalor::game
