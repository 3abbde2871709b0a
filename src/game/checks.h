// The checks behind the Assign and Play buttons. A follow is judged by the rules alone; the order
// in which the table has always tried a follow's obligations picks the words of a refusal.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "game/message.h"
#include "rules/card.h"
#include "rules/trick.h"
#include "rules/trump.h"

namespace quenvalor::game {

inline constexpr int kCalledCardsToKeep = 1;

// Both copies of the called card may not go to the bottom together.
[[nodiscard]] bool check_baguo(rules::CardSpan cards, rules::Card called_card);

// The refusal of a burial, if any. Before anyone has called there is no called card to keep.
[[nodiscard]] std::optional<Notice> check_burial(rules::CardSpan selected,
                                                 std::optional<rules::Card> called_card);

struct PlayVerdict {
    // Empty when the play is accepted.
    std::optional<Notice> refusal;
    // What is played: the selection, or the component of a flush that failed.
    rules::Cards cards;
    // What a flush lead came to, shown once it has been played.
    std::optional<Notice> flush;
    // What the checks looked at, for the debug log.
    std::vector<std::string> trace;
};

// `hands` are the four hands as they stood when the trick began.
[[nodiscard]] PlayVerdict check_play(rules::CardSpan hand, const rules::Trick& trick,
                                     rules::CardSpan selected, rules::PlayerId seat,
                                     std::span<const rules::Cards> hands, rules::Trump trump);

// A follow's refusal, or none when the rules allow it. `trace` gets what the checks looked at.
[[nodiscard]] std::optional<Notice> check_follow(rules::CardSpan hand, rules::CardSpan lead,
                                                 rules::CardSpan selected, rules::Trump trump,
                                                 std::vector<std::string>* trace = nullptr);

}  // namespace quenvalor::game
