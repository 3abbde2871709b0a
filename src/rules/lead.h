// Any cards of one effective suit may be led, but a flush stands only if no other seat, the partner
// included, can beat one of its components in that suit. Otherwise the leader must play the lowest
// beaten single instead, or failing that the lowest beaten pair, or tractor.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "rules/card.h"
#include "rules/trick.h"
#include "rules/trump.h"

namespace quenvalor::rules {

enum class FlushResult : std::uint8_t { Success, FailSingle, FailPair, FailTractor };

struct FlushVerdict {
    // What is played: the whole flush, or the component that failed.
    Cards candidate;
    FlushResult result = FlushResult::Success;
};

bool is_valid_lead(CardSpan cards, Trump trump);

// Whether `rivals`, cards of the component's effective suit, hold a higher one of its kind.
bool is_beaten(CardSpan component, CardSpan rivals, Trump trump);

// `cards` must be a valid lead, and `hands` are all the seats' hands by PlayerId. A lead that is no
// flush always succeeds.
FlushVerdict is_valid_flush_lead(CardSpan cards, PlayerId leader, std::span<const Cards> hands,
                                 Trump trump);

// "success", "fail_single", "fail_pair" or "fail_tractor".
std::string_view result_name(FlushResult result);

}  // namespace quenvalor::rules
