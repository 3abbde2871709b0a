// Within the hand, the sevens (the trump rank) and whatever lies between the first and the last of
// them are ordered afresh: the trump suit first, then spades, hearts, clubs and diamonds. After an
// anti-call with jokers no suit goes first. The rest of the hand keeps its order.
#pragma once

#include <optional>

#include "rules/card.h"

namespace quenvalor::app {

void sort_trump_rank_in_hand(rules::Cards& hand, rules::Rank trump_rank,
                             std::optional<rules::Suit> trump_suit);

}  // namespace quenvalor::app
