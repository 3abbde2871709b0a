// The computer player. It can decide for any seat, the human's too, and sees only that seat's
// members and the trick, never another hand. It keeps no state and draws no random numbers, and the
// order of the hand means nothing to it.
//
// It leads what no rival can beat, tractors, and low cards into a friend's void; it wins a trick
// as cheaply as will hold, trumps when that pays, feeds points only to a friend who will hold the
// trick, and otherwise gives away its least useful cards, keeping pairs and the highest trump.
#pragma once

#include "rules/card.h"
#include "rules/player.h"
#include "rules/trick.h"

namespace quenvalor::rules {

class RuleBasedBot {
public:
    // The seat must outlive the bot.
    explicit RuleBasedBot(const Player& seat) : seat_(&seat) {}

    // A legal play, which stays in the hand; a lead if the trick is empty. A flush that it leads
    // always stands. The hand must not be empty, nor shorter than the lead.
    [[nodiscard]] Cards play(const Trick& trick) const;

private:
    const Player* seat_;
};

}  // namespace quenvalor::rules
