// Jokers, all sevens and all cards of the trump suit are trumps, and together they behave as one
// suit. Within such an effective suit the cards stand on levels, low to high:
//
//   a plain suit          2 3 4 5 6 8 9 10 J Q K A
//   trumps                2 3 4 5 6 8 9 10 J Q K A, the other sevens, the trump seven, BJ, RJ
//   trumps with no suit   the sevens, BJ, RJ
//
// Sevens that share a level tie.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "rules/card.h"

namespace quenvalor::rules {

struct Trump {
    // Empty before the call. A joker, after an anti-call with jokers, also means no trump suit.
    std::optional<Suit> suit{};
    Rank rank = LEAD_RANK;

    friend constexpr bool operator==(const Trump&, const Trump&) = default;
};

enum class EffectiveSuit : std::uint8_t { Spades, Hearts, Clubs, Diamonds, Trumps };

inline constexpr std::array kEffectiveSuits{EffectiveSuit::Spades, EffectiveSuit::Hearts,
                                            EffectiveSuit::Clubs, EffectiveSuit::Diamonds,
                                            EffectiveSuit::Trumps};

inline constexpr int kAceLevel = 11;
inline constexpr int kLevels = 16;

constexpr bool is_trump(Card card, Trump trump) {
    return is_joker(card) || card.rank == trump.rank || card.suit == trump.suit;
}

constexpr EffectiveSuit get_card_suit(Card card, Trump trump) {
    return is_trump(card, trump) ? EffectiveSuit::Trumps : static_cast<EffectiveSuit>(card.suit);
}

// The printed suit behind a plain effective suit; empty for trumps.
constexpr std::optional<Suit> plain_suit(EffectiveSuit suit) {
    if (suit == EffectiveSuit::Trumps) return std::nullopt;
    return static_cast<Suit>(suit);
}

// From 0 up to kLevels - 1. Levels leave no gaps, so neighbours in a tractor differ by one.
constexpr int level(Card card, Trump trump) {
    constexpr int kRedJokerLevel = kLevels - 1;
    constexpr int kBlackJokerLevel = kLevels - 2;
    constexpr int kTopSevenLevel = kLevels - 3;

    if (is_joker(card)) return card == kRedJoker ? kRedJokerLevel : kBlackJokerLevel;
    if (card.rank == trump.rank) {
        const bool is_outranked = trump.suit && !is_joker(*trump.suit) && card.suit != trump.suit;
        return is_outranked ? kTopSevenLevel - 1 : kTopSevenLevel;
    }
    return static_cast<int>(card.rank) - (card.rank > trump.rank ? 1 : 0);
}

// Trumps first, then the plain suits, each from its highest card down, copies side by side.
constexpr int card_sort_key(Card card, Trump trump) {
    constexpr int kTieBreaks = SUITS.size() + JOKERS.size();
    const int suit = static_cast<int>(card.suit);
    const int group = is_trump(card, trump) ? 0 : suit + 1;
    return (group * kLevels + (kLevels - 1 - level(card, trump))) * kTieBreaks + suit;
}

void sort_cards(Cards& cards, Trump trump);

// Keeps the order of `hand`.
Cards get_cards_of_suit(CardSpan hand, EffectiveSuit suit, Trump trump);

// The effective suit of all the cards; empty when they are mixed or there are none.
std::optional<EffectiveSuit> common_suit(CardSpan cards, Trump trump);

// The suit's symbol, or "TRUMP".
std::string_view suit_text(EffectiveSuit suit);

}  // namespace quenvalor::rules
