#include "rules/bottom.h"

#include <algorithm>
#include <bit>
#include <iterator>
#include <limits>
#include <stdexcept>

namespace quenvalor::rules {
namespace {

// What a card costs its owner when buried. Points are the worst loss, since the attackers may take
// the bottom multiplied; then trumps, pairs and aces, which win tricks.
constexpr int kPerPoint = 25;
constexpr int kTrumpCost = 400;
constexpr int kPairCost = 40;
constexpr int kAceCost = 100;
constexpr int kPerLevel = 3;
// What it is worth to have no card of a plain suit left, so that its leads can be ruffed.
constexpr int kVoidWorth = 400;

int burial_cost(Card card, CardSpan hand, Trump trump) {
    int cost = kPerPoint * points(card) + kPerLevel * level(card, trump);
    if (is_trump(card, trump)) cost += kTrumpCost;
    if (std::ranges::count(hand, card) == kCopies) cost += kPairCost;
    if (card.rank == Rank::Ace) cost += kAceCost;
    return cost;
}

}  // namespace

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
    remove_cards(spare, burial.bottom);
    std::erase_if(spare, [&](Card card) { return level(card, trump) > kAceLevel; });
    const std::size_t wanted = kBottomSize - burial.bottom.size();
    if (spare.size() < wanted || !holds(hand, burial.bottom)) {
        throw std::invalid_argument("the hand lacks the cards to bury");
    }
    std::ranges::stable_sort(spare, {}, [&](Card card) { return burial_cost(card, hand, trump); });

    // Tries every set of plain suits to clear, filling up with the cheapest of the rest.
    Cards best;
    int best_cost = std::numeric_limits<int>::max();
    for (unsigned cleared = 0; cleared < (1U << SUITS.size()); ++cleared) {
        const auto is_cleared = [&](Card card) {
            return !is_trump(card, trump) && (cleared >> static_cast<unsigned>(card.suit) & 1U);
        };
        Cards chosen;
        std::ranges::copy_if(spare, std::back_inserter(chosen), is_cleared);
        const auto left = std::ranges::count_if(burial.hand, is_cleared);
        if (chosen.size() > wanted || static_cast<std::size_t>(left) != chosen.size()) continue;
        int cost = -kVoidWorth * std::popcount(cleared);
        for (auto card = spare.begin(); chosen.size() < wanted; ++card) {
            if (!is_cleared(*card)) chosen.push_back(*card);
        }
        for (const Card card : chosen) {
            cost += burial_cost(card, hand, trump);
        }
        if (cost < best_cost) {
            best_cost = cost;
            best = std::move(chosen);
        }
    }
    append(burial.bottom, best);
    remove_cards(burial.hand, burial.bottom);
    return burial;
}

}  // namespace quenvalor::rules
