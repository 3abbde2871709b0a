// Four seats play to a trick in the order 0, 1, 2, 3. A follow can win only if it is all of the led
// suit or all trumps and can be laid out as the lead's components; a flush falls only to trumps.
// Plays are compared on the lead's largest component, and a tie goes to the earlier one.
#pragma once

#include <optional>
#include <vector>

#include "rules/card.h"
#include "rules/trump.h"

namespace quenvalor::rules {

using PlayerId = int;

inline constexpr int kSeats = 4;

constexpr PlayerId next_seat(PlayerId seat, int steps = 1) {
    return (seat + steps) % kSeats;
}

struct Play {
    PlayerId player_id = 0;
    Cards cards;

    friend bool operator==(const Play&, const Play&) = default;
};

// The plays in playing order; the first is the lead.
using Trick = std::vector<Play>;

int calculate_score(const Trick& trick);

// The highest level that `cards` can put against the lead's largest component, whatever their suit;
// empty if they hold no such component.
std::optional<int> top_level(CardSpan lead, CardSpan cards, Trump trump);

// How high `cards` stand in a trick opened by `lead`; empty if they cannot win it. The lead always
// has a strength, and every ruff is stronger than every play in a plain suit.
std::optional<int> strength(CardSpan lead, CardSpan cards, Trump trump);

// The best play so far. The trick must open with a valid lead, but need not be complete.
const Play& winning_play(const Trick& trick, Trump trump);
PlayerId get_winner(const Trick& trick, Trump trump);

}  // namespace quenvalor::rules
