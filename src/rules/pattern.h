// A pair is both copies of one card, and a tractor is two or more pairs of one effective suit on
// consecutive levels. Any other cards of one effective suit make a flush, whose components are
// found by taking out the longest tractor again and again; pairs and singles remain.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "rules/card.h"
#include "rules/ladder.h"
#include "rules/trump.h"

namespace quenvalor::rules {

enum class Pattern : std::uint8_t { Single, Pair, Tractor, Flush, Mixed };

// A single, a pair or a tractor, its highest card first.
using Component = Cards;

// No cards at all are Mixed.
Pattern detect_pattern(CardSpan cards, Trump trump);

// "single", "pair", "tractor", "flush" or "mixed".
std::string_view pattern_name(Pattern pattern);

// The components of cards of one effective suit: longest first, and highest first among equals.
std::vector<Component> components(CardSpan cards, Trump trump);

// The lengths of the tractors and pairs among those components.
RunLengths run_lengths(CardSpan cards, Trump trump);

// Takes the pairs of a run out of cards of one effective suit, which must hold them.
Component take_run(Cards& cards, Run run, Trump trump);

// These two take cards of any suits. A pair is listed as one card, those inside tractors too.
Cards get_pairs(CardSpan cards, Trump trump);
std::vector<Component> get_tractors(CardSpan cards, Trump trump);

}  // namespace quenvalor::rules
