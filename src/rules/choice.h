// Legal follows put together from a player's preferences. The hand is given in the order in which
// the player would part with its cards, and each follow takes them from the front as far as the
// rules allow.
#pragma once

#include <vector>

#include "rules/card.h"
#include "rules/trick.h"
#include "rules/trump.h"

namespace quenvalor::rules {

// The hand must not be shorter than the lead.
Cards preferred_follow(CardSpan hand, CardSpan lead, Trump trump);

// The follows that would take the trick as it stands: one for each level that the hand can put
// against the lead's largest component, lowest first.
std::vector<Cards> winning_follows(CardSpan hand, const Trick& trick, Trump trump);

}  // namespace quenvalor::rules
