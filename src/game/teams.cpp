// Between the anti-calls and the first trick: everyone is shown the called card and the trump, the
// host's hidden partner is found, and the seats are made ready for the tricks. The host always
// defends; the partner is the first seat after it that holds a copy of the called card.
#include <algorithm>

#include "game/round.h"
#include "rules/sides.h"
#include "rules/trump.h"

namespace quenvalor::game {
namespace {

constexpr Seconds kStepShown{1};

// The text is longer than its opening bracket from the second seat on, which is when a comma is
// due: {0, 2} gives "[0, 2]" and an empty team "[]".
std::string to_string(const rules::Team& team) {
    std::string text = "[";
    for (const rules::PlayerId player : team) {
        text += (text.size() > 1 ? ", " : "") + std::to_string(player);
    }
    return text + "]";
}

}  // namespace

// The drawing is posted and runs later on the UI thread, so each lambda holds copies of what it
// draws. The pauses keep this method from running ahead of what is being shown. The called suit
// must be set, as it is dereferenced for the message.
void Round::reveal_called_card() {
    link_.post(kPostDelay, [host = host(), card = called_card()](Table& table) {
        table.show_called_card(host, card, CardStatus::FaceUp);
    });
    link_.show_message({.notice = Notice::CalledCardRevealed, .suit = *state_.called_suit});
    link_.post(kStepShown, [called = state_.called_suit, trump = state_.trump.suit](Table& table) {
        table.update_trump_display(called, trump);
    });
    link_.pause(kStepShown);
    link_.show_message({});
    link_.post(kPostDelay, [](Table& table) { table.clear_trick_display(); });
    link_.pause(kStepShown);
    // The table draws the hand in the order it is given, so the sort has to come before the
    // display.
    rules::sort_cards(seat(kHuman).hand, state_.trump);
    show_human_hand();
    link_.pause(kStepShown);
}

void Round::form_teams() {
    const rules::Sides sides = rules::find_partners(state_.seats, called_card(), host());
    state_.defense_team = sides.defense_team;
    state_.attack_team = sides.attack_team;
    for (rules::Player& player : state_.seats) {
        player.trump_suit = state_.trump.suit;
        player.is_anti_called = state_.is_anti_called;
        rules::sort_cards(player.hand, state_.trump);
        // Saved after the sort and before any play, so the first snapshot in play_tricks() holds
        // the full hands.
        state_.saved_hands.at(player.player_id) = player.hand;
        link_.log(LogLevel::Debug, "Player " + std::to_string(player.player_id) +
                                       " hand: " + rules::to_string(player.hand));
    }
    // Makes the host lead the first trick, by way of trick_winner_ in setup_tricks().
    state_.saved_trick_winner = host();
    state_.trick_history.clear();
    if (account_.is_logged_in()) {
        link_.enable_button(Button::Save, true);
        link_.enable_button(Button::Load, true);
    }
}

void Round::setup_tricks() {
    // Read from the saved field, which both form_teams() and restore() write, so a round taken up
    // again starts with the winner it was saved with.
    trick_winner_ = state_.saved_trick_winner;
    if (account_.tuning().num_tricks_to_show > 0) link_.enable_button(Button::History, true);
    human_.begin_tricks(state_.trump);

    for (const rules::Player& player : state_.seats) {
        state_.saved_partners.at(player.player_id) = player.partner_id;
    }
    state_.saved_teams = {state_.defense_team, state_.attack_team};
    link_.log(LogLevel::Debug, "Defense team: " + to_string(state_.defense_team) +
                                   ", Attack team: " + to_string(state_.attack_team));
    is_in_attack_team_ = std::ranges::count(state_.attack_team, kHuman) > 0;
    // True only when the human is the lone defender: defenders {0} give true, while defenders {2}
    // give false because seat 0 then attacks.
    is_1v3_ = state_.defense_team.size() == 1 && !is_in_attack_team_;

    // Emptied first, so that a second call does not append to the old list. Without a trump suit
    // the comparison holds for each suit and the whole of SUITS is copied.
    state_.non_trump_suits.clear();
    std::ranges::copy_if(rules::SUITS, std::back_inserter(state_.non_trump_suits),
                         [&](rules::Suit suit) { return suit != state_.trump.suit; });
    for (rules::Player& player : state_.seats) {
        rules::sort_cards(player.hand, state_.trump);
    }
}

}  // namespace quenvalor::game
