/*
 * Finds the stretch of the hand from the first card of the trump rank to the last and sorts just
 * that stretch, in place, by one key.
 */
#include "app/table/hand_order.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace quenvalor::app {

void sort_trump_rank_in_hand(rules::Cards& hand, rules::Rank trump_rank,
                             std::optional<rules::Suit> trump_suit) {
    const auto has_rank = [&](rules::Card card) { return card.rank == trump_rank; };
    const auto first = std::ranges::find_if(hand, has_rank);
    if (first == hand.end()) return;
    // base() turns the reverse iterator into the position after the last such card, the open end
    // that the sort needs.
    const auto last = std::ranges::find_if(hand.rbegin(), hand.rend(), has_rank).base();
    if (std::distance(first, last) < 2) return;

    const bool leads = trump_suit && !rules::is_joker(*trump_suit);
    // Jokers have no suit of their own: they tie with each other, after the four.
    const auto key = [&](rules::Card card) {
        const int suit = rules::is_joker(card) ? static_cast<int>(rules::SUITS.size())
                                               : static_cast<int>(card.suit);
        // False sorts before true, so with clubs as trumps the seven of clubs comes before that of
        // spades.
        return std::pair{leads && card.suit != *trump_suit, suit};
    };
    std::stable_sort(first, last, [&](rules::Card a, rules::Card b) { return key(a) < key(b); });
}

}  // namespace quenvalor::app
