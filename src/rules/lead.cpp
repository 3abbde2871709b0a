/*
 * Checks a lead and, for a flush, whether the other hands let it stand. is_valid_flush_lead splits
 * the cards into components, drops those that is_beaten finds no rival for in the other hands, and
 * ranks what is left to pick the one that must be played.
 */
#include "rules/lead.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "rules/ladder.h"
#include "rules/pattern.h"

namespace quenvalor::rules {
namespace {

FlushResult failure_of(const Component& component) {
    if (component.size() == 1) return FlushResult::FailSingle;
    return component.size() == kCopies ? FlushResult::FailPair : FlushResult::FailTractor;
}

}  // namespace

bool is_valid_lead(CardSpan cards, Trump trump) {
    return common_suit(cards, trump).has_value();
}

bool is_beaten(CardSpan component, CardSpan rivals, Trump trump) {
    // The component must start with its highest card. A rival at the same level does not beat it.
    const int top = level(component.front(), trump);
    if (component.size() == 1) {
        return std::ranges::any_of(rivals, [&](Card card) { return level(card, trump) > top; });
    }
    const std::array length{static_cast<int>(component.size()) / kCopies};
    const auto best = Ladder(rivals, trump).highest_fit(length);
    return best && best->top > top;
}

FlushVerdict is_valid_flush_lead(CardSpan cards, PlayerId leader, std::span<const Cards> hands,
                                 Trump trump) {
    const EffectiveSuit suit = get_card_suit(cards.front(), trump);
    std::vector<Component> beaten = components(cards, trump);
    // Has to be read before the erasing, which shortens the list.
    const bool is_flush = beaten.size() > 1;
    std::erase_if(beaten, [&](const Component& component) {
        for (PlayerId seat = next_seat(leader); seat != leader; seat = next_seat(seat)) {
            const Cards rivals = get_cards_of_suit(hands[seat], suit, trump);
            if (is_beaten(component, rivals, trump)) return false;
        }
        return true;
    });
    if (!is_flush || beaten.empty()) return {.candidate = {cards.begin(), cards.end()}};

    // The kind is compared before the level, through the order of FlushResult, so a beaten single
    // at level 9 is chosen over a beaten pair at level 2.
    const auto lowest = std::ranges::min_element(beaten, {}, [&](const Component& component) {
        return std::pair(failure_of(component), level(component.front(), trump));
    });
    return {.candidate = *lowest, .result = failure_of(*lowest)};
}

std::string_view result_name(FlushResult result) {
    // Must stay in the order of FlushResult. The views point to string literals, which outlive the
    // call.
    constexpr auto kNames =
        std::to_array<std::string_view>({"success", "fail_single", "fail_pair", "fail_tractor"});
    return kNames.at(static_cast<std::size_t>(result));
}

}  // namespace quenvalor::rules
