#include "rules/bottom.h"

#include <algorithm>
#include <stdexcept>

namespace quenvalor::rules {

Cards pickup_bottom(CardSpan hand, CardSpan bottom, Trump trump) {
    Cards cards(hand.begin(), hand.end());
    append(cards, bottom);
    sort_cards(cards, trump);
    return cards;
}

Burial discard_bottom(CardSpan hand, Trump trump, std::optional<Card> baguo_card) {
    Burial burial{.hand = pickup_bottom(hand, {}, trump), .bottom = {}};
    if (baguo_card) burial.bottom.push_back(*baguo_card);

    Cards spare = burial.hand;
    std::erase_if(spare, [&](Card card) { return level(card, trump) > kAceLevel; });
    std::ranges::stable_sort(spare, {}, [&](Card card) {
        return level(card, trump) + (is_trump(card, trump) ? kLevels : 0);
    });
    const std::size_t wanted = kBottomSize - burial.bottom.size();
    if (spare.size() < wanted || !holds(hand, burial.bottom)) {
        throw std::invalid_argument("the hand lacks the cards to bury");
    }
    spare.resize(wanted);
    burial.bottom.insert(burial.bottom.end(), spare.begin(), spare.end());
    remove_cards(burial.hand, burial.bottom);
    return burial;
}

}  // namespace quenvalor::rules
