// Whole rounds played by the engine alone, for the tests and the benchmark. There is no calling:
// the first seven dealt makes the host and the trump, unless the caller names another trump.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <vector>

#include "rules/card.h"
#include "rules/player.h"
#include "rules/sides.h"
#include "rules/trick.h"

namespace quenvalor::rules {

// What a seat plays to the trick; a lead if it is empty.
using Strategy = std::function<Cards(const Player&, const Trick&)>;

// A round as it stands after the burial.
struct Deal {
    std::array<Player, kSeats> seats;
    Cards bottom;
    Sides sides;
};

struct Outcome {
    std::vector<Trick> tricks;
    // With the bottom, multiplied, if the attackers took the last trick.
    std::int64_t attack_score = 0;
};

Deal deal_round(unsigned seed, std::optional<Suit> trump_suit = std::nullopt);

Outcome play_out(Deal deal, const Strategy& defenders, const Strategy& attackers);

Cards computer_play(const Player& seat, const Trick& trick);

// Any legal follow; leads a component or, now and then, tries a flush.
Strategy random_player(unsigned seed);

}  // namespace quenvalor::rules
