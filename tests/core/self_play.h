// Whole rounds played by the engine alone, for the tests and the benchmark. There is no calling:
// the first seven dealt makes the host and the trump, unless the caller names another trump.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <vector>

#include "rules/bottom.h"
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

// How the host buries: the computer player's way unless the caller names another.
using Burier = std::function<Burial(CardSpan hand, Trump trump)>;

Deal deal_round(unsigned seed, std::optional<Suit> trump_suit = std::nullopt,
                const Burier& bury = {});

Outcome play_out(Deal deal, const Strategy& defenders, const Strategy& attackers);

Cards computer_play(const Player& seat, const Trick& trick);

// Any legal follow; leads a component or, now and then, tries a flush.
Strategy random_player(unsigned seed);

// A fair beginner: leads its plain aces and pairs, else its lowest card; wins as cheaply as it can;
// feeds points whenever a friend is winning; else plays low.
Cards casual_play(const Player& seat, const Trick& trick);
// The same beginner buries its lowest plain cards.
Burial casual_burial(CardSpan hand, Trump trump);

}  // namespace quenvalor::rules
