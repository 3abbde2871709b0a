/*
 * Drives a round through its phases and holds the helpers that they share. play() is where
 * exceptions end: a stop returns at once, while another standard exception is logged and goes on
 * to the same closing call as a normal finish. The phases pass their results on through state_, so
 * their order matters.
 */
#include "game/round.h"

#include <exception>

#include "rules/trump.h"

namespace quenvalor::game {
namespace {

constexpr Seconds kOfflineShown{0.5};

}  // namespace

void Round::play() {
    try {
        play_phases();
    } catch (const Stopped&) {
        // New was pressed, or the application is closing: the round ends unscored and unseen.
        return;
    } catch (const std::exception& error) {
        link_.log(LogLevel::Error, std::string("The round failed: ") + error.what());
    }
    // Reached after a full round, a phase that ended it early, or a logged error, but not after a
    // stop.
    human_.end_round(state_.total_attack_score);
}

void Round::play_phases() {
    start_round();
    // The saved state stands in for the deal, the calls and the teams, so only the trick setup and
    // what follows it still run.
    if (saved_) {
        resume_saved_round();
        setup_tricks();
        play_tricks();
        finish_round();
        return;
    }
    setup_new_round();
    // False ends the round here without finish_round(); play() still tells the human seat that it
    // is over.
    if (!deal_and_call()) return;
    exchange_bottom();
    if (!run_anti_calling()) return;
    reveal_called_card();
    form_teams();
    setup_tricks();
    play_tricks();
    finish_round();
}

void Round::start_round() {
    link_.log(LogLevel::Info, "------ Starting a new round. ------");
    if (!account_.is_connected()) {
        link_.show_message({.notice = Notice::Offline});
        link_.pause(kOfflineShown);
    }
}

void Round::setup_new_round() {
    link_.post(kPostDelay, [](Table& table) { table.clear_host_label(); });
    link_.post(kPostDelay, [](Table& table) { table.clear_trick_display(); });
    // A round that was stopped in its deal may have left a calling button enabled.
    link_.post(kPostDelay, disable_calling_buttons);
    post_bottom(BottomDisplay::FaceDown);

    // Set before the seats, which copy the rank from it. The suit stays empty for now.
    state_.trump = {.suit = std::nullopt, .rank = rules::LEAD_RANK};
    for (rules::PlayerId player = 0; player < rules::kSeats; ++player) {
        seat(player) = {
            .player_id = player, .nickname = nickname(player), .trump_rank = state_.trump.rank};
    }
}

std::string Round::nickname(rules::PlayerId player) const {
    return player == kHuman ? account_.nickname() : "Bot " + std::to_string(player);
}

rules::Card Round::called_card() const {
    // Spades stands in when no suit has been called.
    return rules::calling_card(state_.called_suit.value_or(rules::Suit::Spades), state_.trump.rank);
}

void Round::show_human_hand() {
    human_.show_hand(seat(kHuman).hand);
}

void Round::post_bottom(BottomDisplay display) const {
    // The cards are copied now, so later changes to state_ do not alter what this post shows.
    link_.post(kPostDelay, [display, cards = state_.bottom_cards](Table& table) {
        table.update_bottom_display(display, cards);
    });
}

}  // namespace quenvalor::game
