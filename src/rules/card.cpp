/*
 * Builds the deck, adds cards to hands and takes them out, and turns cards into text and back.
 * Enum values and texts meet in two tables indexed by enumerator: writing a card reads them by
 * position, and parsing searches them for the text. No function keeps state of its own; changes go
 * into the vector that the caller passes in.
 */
#include "rules/card.h"

#include <algorithm>
#include <numeric>

namespace quenvalor::rules {
namespace {

// Must stay in the order of Rank's enumerators, because parse turns a position into a rank: "10"
// is found at position 8, which is Rank::Ten.
constexpr auto kRankTexts = std::to_array<std::string_view>(
    {"2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K", "A", "BJ", "RJ"});
constexpr auto kSuitTexts = std::to_array<std::string_view>({"♠", "♥", "♣", "♦", "BJ", "RJ"});

template <typename Enum>
std::optional<Enum> parse(std::span<const std::string_view> texts, std::string_view text) {
    const auto found = std::ranges::find(texts, text);
    if (found == texts.end()) return std::nullopt;
    return static_cast<Enum>(found - texts.begin());
}

}  // namespace

int points(CardSpan cards) {
    return std::accumulate(cards.begin(), cards.end(), 0,
                           [](int sum, Card card) { return sum + points(card); });
}

Cards create_deck() {
    Cards deck;
    deck.reserve(kDeckSize);
    for (int pack = 0; pack < kCopies; ++pack) {
        for (const Suit suit : SUITS) {
            for (int rank = 0; rank <= static_cast<int>(Rank::Ace); ++rank) {
                deck.push_back({static_cast<Rank>(rank), suit});
            }
        }
        deck.push_back(kBlackJoker);
        deck.push_back(kRedJoker);
    }
    return deck;
}

void append(Cards& cards, CardSpan more) {
    cards.insert(cards.end(), more.begin(), more.end());
}

bool holds(CardSpan hand, CardSpan cards) {
    return std::ranges::all_of(cards, [&](Card card) {
        return std::ranges::count(cards, card) <= std::ranges::count(hand, card);
    });
}

void remove_cards(Cards& hand, CardSpan cards) {
    for (const Card card : cards) {
        // Erasing shifts the hand, so `cards` must not be a view of that same hand. A card that
        // the hand lacks is passed over.
        if (const auto held = std::ranges::find(hand, card); held != hand.end()) hand.erase(held);
    }
}

std::string_view rank_text(Rank rank) {
    return kRankTexts.at(static_cast<std::size_t>(rank));
}

std::string_view suit_text(Suit suit) {
    return kSuitTexts.at(static_cast<std::size_t>(suit));
}

std::optional<Rank> parse_rank(std::string_view text) {
    return parse<Rank>(kRankTexts, text);
}

std::optional<Suit> parse_suit(std::string_view text) {
    return parse<Suit>(kSuitTexts, text);
}

std::optional<Card> parse_card(std::string_view rank, std::string_view suit) {
    const auto parsed_rank = parse_rank(rank);
    const auto parsed_suit = parse_suit(suit);
    if (!parsed_rank || !parsed_suit) return std::nullopt;
    // Either half can name a joker, and then both must read the same: "BJ" with "BJ" passes, but
    // "7" with "BJ" or "BJ" with "RJ" gives nothing.
    const bool names_a_joker = *parsed_rank > Rank::Ace || is_joker(*parsed_suit);
    if (names_a_joker && rank != suit) return std::nullopt;
    return Card{*parsed_rank, *parsed_suit};
}

std::string to_string(Card card) {
    std::string text = "('";
    text.append(rank_text(card.rank)).append("', '").append(suit_text(card.suit)).append("')");
    return text;
}

std::string to_string(CardSpan cards) {
    std::string text = "[";
    for (const Card card : cards) {
        // More than the opening bracket is there, so a card came before this one.
        if (text.size() > 1) text += ", ";
        text += to_string(card);
    }
    return text + "]";
}

}  // namespace quenvalor::rules
