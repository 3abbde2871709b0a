/*
 * Turns Python's arguments into engine values, or throws with a complaint that names the rule
 * broken. The checks build on one another: a trick's lead goes through checked_lead, and that,
 * like the tractors, ends in checked_cards. Those that return their argument can be wrapped around
 * it inside a call to the engine.
 */
#include "cardrules/arguments.h"

#include <algorithm>
#include <array>
#include <stdexcept>

#include "rules/lead.h"

namespace quenvalor::cardrules {

using namespace rules;

void require(bool condition, const char* complaint) {
    if (!condition) throw std::invalid_argument(complaint);
}

Trump to_trump(TrumpSuitText suit, Rank rank) {
    require(rank <= Rank::Ace, "a joker cannot be the trump rank");
    if (!suit || suit == suit_text(EffectiveSuit::Trumps)) return {.rank = rank};
    const auto parsed = parse_suit(*suit);
    require(parsed.has_value(), "the trump suit must be None, a suit, a joker or TRUMP");
    return {.suit = parsed, .rank = rank};
}

EffectiveSuit to_effective_suit(std::string_view text) {
    for (const EffectiveSuit suit : kEffectiveSuits) {
        if (suit_text(suit) == text) return suit;
    }
    throw std::invalid_argument("an effective suit is one of the four suits or TRUMP");
}

PlayerId checked_seat(PlayerId seat) {
    require(seat >= 0 && seat < kSeats, "seats are numbered 0 to 3");
    return seat;
}

CardSpan checked_cards(CardSpan cards) {
    // Built once, at the first call. The deck plays the part of a hand here, so a third copy of a
    // card is refused as one that the deck lacks.
    static const Cards kDeck = create_deck();
    require(holds(kDeck, cards), "there are only two copies of each card");
    return cards;
}

CardSpan checked_lead(CardSpan lead, Trump trump) {
    require(is_valid_lead(checked_cards(lead), trump), "a lead is cards of one effective suit");
    return lead;
}

void check_trick(const Trick& trick, Trump trump) {
    // Must come before front(), which is undefined on an empty trick.
    require(!trick.empty() && trick.size() <= kSeats, "a trick has one to four plays");
    checked_lead(trick.front().cards, trump);
    for (const Play& play : trick) {
        checked_cards(play.cards);
    }
}

void check_tractors(const std::vector<Component>& tractors) {
    Cards all;
    for (const Component& tractor : tractors) {
        // With two copies of each card, sizes 4, 6 and 8 go on to the pair test, while 2 is a lone
        // pair and 5 leaves a card over.
        bool is_paired = tractor.size() > kCopies && tractor.size() % kCopies == 0;
        for (std::size_t first = 0; is_paired && first < tractor.size(); first += kCopies) {
            is_paired = tractor[first] == tractor[first + 1];
        }
        require(is_paired, "a tractor is two or more pairs, copies side by side");
        append(all, tractor);
    }
    // This also bounds the search for ways to answer them.
    require(all.size() <= kHandSize + kBottomSize, "no hand holds so many tractors");
    // Checked together, because a pair that appears in two tractors would need four copies of its
    // card, though each tractor passes alone.
    checked_cards(all);
}

void check_pattern_name(std::string_view name) {
    constexpr std::array kPatterns{Pattern::Single, Pattern::Pair, Pattern::Tractor, Pattern::Flush,
                                   Pattern::Mixed};
    // pattern_name is the projection, so the given text is compared with the name of each pattern
    // in the array.
    require(std::ranges::count(kPatterns, name, pattern_name) > 0, "no pattern has that name");
}

}  // namespace quenvalor::cardrules
