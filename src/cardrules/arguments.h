// The engine trusts its C++ callers. Python's arguments are checked here first, and an impossible
// one is refused with std::invalid_argument, which Python sees as ValueError.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "rules/card.h"
#include "rules/pattern.h"
#include "rules/trick.h"
#include "rules/trump.h"

namespace quenvalor::cardrules {

// None, a suit, a joker's kind, or "TRUMP", which means the same as None.
using TrumpSuitText = std::optional<std::string_view>;

void require(bool condition, const char* complaint);

rules::Trump to_trump(TrumpSuitText suit, rules::Rank rank);
rules::EffectiveSuit to_effective_suit(std::string_view text);

// Each returns its argument if it passes.
rules::PlayerId checked_seat(rules::PlayerId seat);
rules::CardSpan checked_cards(rules::CardSpan cards);
rules::CardSpan checked_lead(rules::CardSpan lead, rules::Trump trump);

// These throw if their argument does not pass.
void check_trick(const rules::Trick& trick, rules::Trump trump);
void check_tractors(const std::vector<rules::Component>& tractors);

// The lead's pattern is always worked out afresh, so its name need only be a real one.
void check_pattern_name(std::string_view name);

}  // namespace quenvalor::cardrules
