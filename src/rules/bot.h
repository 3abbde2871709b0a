// The computer player. It can decide for any seat, the human's too, and sees only that seat's
// members and the trick, never another hand. It keeps no state and draws no random numbers, and the
// order of the hand means nothing to it.
//
// It leads, the first that it has: every card of a suit that no rival can beat, a plain card that
// will probably win, a tractor, a low card into a friend's void, a trump to draw the rivals' while
// it is long in trumps, the pair whose loss would cost least, and else its least useful card. It
// wins a trick as cheaply as will hold, with its points when nothing can take the trick from it,
// trumps when that pays, feeds points only to a friend who will hold the trick, and otherwise gives
// away its least useful cards, keeping pairs and the highest trump.
//
// A host alone plays for tricks of its own. It never draws trumps: three hands hold more than it
// could draw, and it needs its own to ruff with. It leads a card that wins half the time, and last
// to a trick without points it lets the trick go when it would only have a loser to lead next.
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
