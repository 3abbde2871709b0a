// A follow comes from the hand and has as many cards as the lead. As far as the hand allows, it is
// of the lead's effective suit, answers the lead's tractors with separate runs of the same lengths,
// and has as many pairs as the lead. Nobody has to trump or to win.
#pragma once

#include <cstdint>
#include <span>

#include "rules/card.h"
#include "rules/ladder.h"
#include "rules/pattern.h"
#include "rules/trump.h"

namespace quenvalor::rules {

enum class FollowVerdict : std::uint8_t {
    Legal,
    WrongCount,    // It has more or fewer cards than the lead.
    WrongCards,    // It holds back a card of the led suit, or uses a card that is not in the hand.
    WrongPattern,  // It holds back a tractor or a pair.
};

// Everywhere in this file `lead` must be a valid lead.
FollowVerdict judge_follow(CardSpan hand, CardSpan lead, CardSpan selected, Trump trump);
bool is_legal_follow(CardSpan hand, CardSpan lead, CardSpan selected, Trump trump);

// The tractors and pairs that a follower must play, given its cards of the led suit.
RunLengths owed_runs(CardSpan suited, CardSpan lead, Trump trump);

// Whether the cards are of one effective suit and can be laid out as the lead's components. A pair
// may serve as two singles and a tractor as pairs.
bool is_exact_pattern_match(CardSpan lead, CardSpan selected, Trump trump);

struct PatternMatch {
    // The hand has at least as many cards of the led suit as the lead.
    bool has_enough = false;
    // Some of those cards match the lead exactly.
    bool has_pattern = false;
    // The cards of the led suit, or the whole hand when there are none.
    Cards candidate;
    // How many cards of the led suit the hand holds.
    int suited = 0;
};

PatternMatch find_matching_pattern(CardSpan hand, CardSpan lead, Trump trump);

// The cards of the hand's tractors that every answer to the lead's tractors must hold. A pair of
// tied sevens may lie outside the hand's tractors, so whatever it could replace is left out.
Cards find_tractor_follow_response(std::span<const Component> lead_tractors,
                                   std::span<const Component> hand_tractors);

}  // namespace quenvalor::rules
