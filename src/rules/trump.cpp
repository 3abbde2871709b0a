/*
 * Orders and filters cards by effective suit rather than printed suit, using the constexpr rules
 * of the header.
 */
#include "rules/trump.h"

#include <algorithm>
#include <iterator>

namespace quenvalor::rules {

void sort_cards(Cards& cards, Trump trump) {
    // The sort is not stable, but it need not be: the key also tells apart sevens that share a
    // level.
    std::ranges::sort(cards, {}, [trump](Card card) { return card_sort_key(card, trump); });
}

Cards get_cards_of_suit(CardSpan hand, EffectiveSuit suit, Trump trump) {
    Cards cards;
    cards.reserve(hand.size());
    std::ranges::copy_if(hand, std::back_inserter(cards),
                         [&](Card card) { return get_card_suit(card, trump) == suit; });
    return cards;
}

std::optional<EffectiveSuit> common_suit(CardSpan cards, Trump trump) {
    // An empty span has no front card to take the suit from.
    if (cards.empty()) return std::nullopt;
    const EffectiveSuit suit = get_card_suit(cards.front(), trump);
    const auto is_of_suit = [&](Card card) { return get_card_suit(card, trump) == suit; };
    if (!std::ranges::all_of(cards, is_of_suit)) return std::nullopt;
    return suit;
}

std::string_view suit_text(EffectiveSuit suit) {
    // The inner call takes a printed `Suit`, so it is another overload and not a recursion.
    const auto plain = plain_suit(suit);
    return plain ? suit_text(*plain) : "TRUMP";
}

}  // namespace quenvalor::rules
