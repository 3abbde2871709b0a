// What every seat, human or computer, knows and holds. The round fills these members in, and a
// computer player decides from nothing else, so a seat rebuilt from a saved round plays on exactly
// as it would have.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "rules/card.h"
#include "rules/trick.h"
#include "rules/trump.h"

namespace quenvalor::rules {

using Team = std::vector<PlayerId>;

// The sevens held of each suit, and the jokers of each kind.
using CallingCardCounts = BySuit<int, SUITS.size() + JOKERS.size()>;

// The seats known to be void in each plain suit.
using VoidTable = BySuit<std::vector<PlayerId>, SUITS.size()>;

struct Player {
    PlayerId player_id = 0;
    std::string nickname{};
    // The rest of this seat's side.
    Team partner_id{};
    std::optional<Suit> trump_suit{};
    Rank trump_rank = LEAD_RANK;
    int score = 0;
    Cards hand{};
    bool has_anti_called = false;
    bool is_anti_called = false;
    CallingCardCounts calling_card_counts{};
    VoidTable suit_empty_players{};
    // The seat's memory of the cards played: the round's finished tricks. The round appends each
    // one, and copies its whole history here when it resumes. Left empty, the seat only plays
    // worse.
    std::vector<Trick> trick_history{};

    [[nodiscard]] Trump trump() const { return {.suit = trump_suit, .rank = trump_rank}; }
};

}  // namespace quenvalor::rules
