// A person at the table who presses buttons at random, in turn and out of it, and now and then
// makes a sensible choice from what the table shows: a call, an anti-call, a burial or a play. Some
// are idle and let the clock run out.
#pragma once

#include <random>

#include "game/controls.h"
#include "round_world.h"

namespace quenvalor::game {

class Person {
public:
    Person(Controls& controls, const RecordingTable& table, unsigned seed);

    void act();

private:
    void press_at_random();
    void choose_play();
    void choose_burial();
    void select(rules::CardSpan cards);
    [[nodiscard]] bool chance(double probability);

    Controls* controls_;
    const RecordingTable* table_;
    std::mt19937 random_;
    bool is_idle_;
};

}  // namespace quenvalor::game
