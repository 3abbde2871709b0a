// The eight cards left over from the deal. The host, and any anti-caller after it, takes them up
// and buries eight in their place. Their points go to the attackers, multiplied, if the attackers
// win the last trick.
#pragma once

#include <optional>

#include "rules/card.h"
#include "rules/trump.h"

namespace quenvalor::rules {

struct Burial {
    Cards hand;
    Cards bottom;
};

// The hand with the bottom taken in, sorted.
Cards pickup_bottom(CardSpan hand, CardSpan bottom, Trump trump);

// A computer player's burial; the hand comes back sorted. It buries no seven and no joker, except
// for exactly one copy of `baguo_card`, the called card of a host that gives the round up. Throws
// std::invalid_argument if the hand does not allow that.
Burial discard_bottom(CardSpan hand, Trump trump, std::optional<Card> baguo_card = std::nullopt);

}  // namespace quenvalor::rules
