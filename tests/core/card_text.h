// Cards written as people write them, "7♠ 7♠ 10♥ BJ", for tests and their failure messages.
#pragma once

#include <ostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>

#include "rules/card.h"

namespace quenvalor::rules {

inline Card card(std::string_view text) {
    // "10" is the one rank of two characters; what follows the rank is the suit, so "10♠" splits
    // into "10" and "♠".
    const std::size_t rank_size = text.starts_with("10") ? 2 : 1;
    // A joker such as "BJ" is a suit by itself, so the whole text serves as both rank and suit.
    const auto parsed = parse_suit(text)
                            ? parse_card(text, text)
                            : parse_card(text.substr(0, rank_size), text.substr(rank_size));
    if (!parsed) throw std::invalid_argument("not a card: " + std::string(text));
    return *parsed;
}

inline Cards cards(std::string_view text) {
    Cards result;
    // Any run of spaces separates cards, and an empty text gives an empty hand.
    std::istringstream words{std::string(text)};
    for (std::string word; words >> word;) {
        result.push_back(card(word));
    }
    return result;
}

inline std::ostream& operator<<(std::ostream& out, Card card) {
    return out << rank_text(card.rank) << (is_joker(card) ? "" : suit_text(card.suit));
}

}  // namespace quenvalor::rules
