// What the person at the table can do in a round. These are called on the UI thread, at any moment:
// a press that the round is not waiting for changes nothing. None of them waits, and whatever a
// press changes has been shown on the Table by the time that it returns.
#pragma once

#include <cstddef>

#include "rules/card.h"

namespace quenvalor::game {

class Controls {
public:
    virtual ~Controls() = default;

    // Calls the trump during the deal, or anti-calls during the countdown.
    virtual void calling_trump(rules::Suit suit) = 0;

    // `place` counts the cards of the hand as it is shown, from the left.
    virtual void toggle_card_selection(std::size_t place) = 0;
    virtual void reselect_cards() = 0;

    // Buries the selected cards, or says why not.
    virtual void confirm_assign() = 0;
    // Plays the selected cards, or says why not.
    virtual void confirm_play() = 0;

    // Counts from the human's next turn.
    virtual void auto_play_toggle() = 0;

    // The number of finished tricks.
    [[nodiscard]] virtual std::size_t tricks_played() const = 0;
    // Shows the last tricks again: before the next computer player's turn, or at once when the
    // round is over.
    virtual void request_replay(std::size_t num_tricks_chosen) = 0;
};

}  // namespace quenvalor::game
