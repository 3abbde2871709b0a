// Two packs with their jokers: 108 cards, so every card exists twice. A five is worth 5 points and
// a ten or a king 10. A joker has no suit, so its kind stands as both its rank and its suit.
#pragma once

#include <array>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quenvalor::rules {

enum class Suit : std::uint8_t { Spades, Hearts, Clubs, Diamonds, BlackJoker, RedJoker };

enum class Rank : std::uint8_t {
    Two,
    Three,
    Four,
    Five,
    Six,
    Seven,
    Eight,
    Nine,
    Ten,
    Jack,
    Queen,
    King,
    Ace,
    BlackJoker,
    RedJoker,
};

// The ordering is only for containers. What beats what depends on the trump: see trump.h.
struct Card {
    Rank rank{};
    Suit suit{};

    friend constexpr auto operator<=>(Card, Card) = default;
};

using Cards = std::vector<Card>;
using CardSpan = std::span<const Card>;

inline constexpr std::array SUITS{Suit::Spades, Suit::Hearts, Suit::Clubs, Suit::Diamonds};
inline constexpr std::array JOKERS{Suit::BlackJoker, Suit::RedJoker};
inline constexpr Rank LEAD_RANK = Rank::Seven;

inline constexpr Card kBlackJoker{Rank::BlackJoker, Suit::BlackJoker};
inline constexpr Card kRedJoker{Rank::RedJoker, Suit::RedJoker};

inline constexpr int kCopies = 2;
inline constexpr std::size_t kDeckSize = 108;
inline constexpr std::size_t kHandSize = 25;
inline constexpr std::size_t kBottomSize = 8;
inline constexpr int kTotalPoints = 200;

// One value for each of the first N suits: 4 covers the plain suits, 6 the jokers too.
template <typename T, std::size_t N>
struct BySuit {
    std::array<T, N> values{};

    constexpr T& operator[](Suit suit) { return values.at(static_cast<std::size_t>(suit)); }
    constexpr const T& operator[](Suit suit) const {
        return values.at(static_cast<std::size_t>(suit));
    }

    friend bool operator==(const BySuit&, const BySuit&) = default;
};

constexpr bool is_joker(Suit suit) {
    return suit >= Suit::BlackJoker;
}

constexpr bool is_joker(Card card) {
    return is_joker(card.suit);
}

// The card that calls `suit` as trump: its seven, or the joker itself.
constexpr Card calling_card(Suit suit, Rank trump_rank = LEAD_RANK) {
    if (!is_joker(suit)) return {trump_rank, suit};
    return suit == Suit::BlackJoker ? kBlackJoker : kRedJoker;
}

// The 54 different cards, numbered from 0: the plain cards suit by suit, then the two jokers.
inline constexpr std::size_t kRanksPerSuit = static_cast<std::size_t>(Rank::Ace) + 1;
inline constexpr std::size_t kKinds = SUITS.size() * kRanksPerSuit + JOKERS.size();

constexpr std::size_t kind_of(Card card) {
    if (is_joker(card)) return kKinds - (card == kRedJoker ? 1 : 2);
    return static_cast<std::size_t>(card.suit) * kRanksPerSuit +
           static_cast<std::size_t>(card.rank);
}

constexpr Card card_of_kind(std::size_t kind) {
    if (kind >= kKinds - JOKERS.size()) return kind == kKinds - 1 ? kRedJoker : kBlackJoker;
    return {static_cast<Rank>(kind % kRanksPerSuit), static_cast<Suit>(kind / kRanksPerSuit)};
}

constexpr int points(Card card) {
    switch (card.rank) {
        case Rank::Five: return 5;
        case Rank::Ten:
        case Rank::King: return 10;
        default: return 0;
    }
}

int points(CardSpan cards);

// All 108 cards, unshuffled.
Cards create_deck();

void append(Cards& cards, CardSpan more);

// Copies count in both: one 5♥ does not stand for two, and only one is removed for it.
bool holds(CardSpan hand, CardSpan cards);
void remove_cards(Cards& hand, CardSpan cards);

// "2" to "10", "J", "Q", "K", "A" and "♠", "♥", "♣", "♦"; both are "BJ" or "RJ" for a joker.
std::string_view rank_text(Rank rank);
std::string_view suit_text(Suit suit);
std::optional<Rank> parse_rank(std::string_view text);
std::optional<Suit> parse_suit(std::string_view text);
std::optional<Card> parse_card(std::string_view rank, std::string_view suit);

// The form used in the log: ('7', '♠') and [('7', '♠'), ('BJ', 'BJ')].
std::string to_string(Card card);
std::string to_string(CardSpan cards);

}  // namespace quenvalor::rules
