// The pairs of one effective suit, counted by level. A run is a stretch of consecutive levels with
// a pair on each: a run of one is a pair and a longer one a tractor. Only tied sevens put several
// pairs on one level.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "rules/card.h"
#include "rules/trump.h"

namespace quenvalor::rules {

struct Run {
    int top = 0;
    int length = 0;
};

// Lengths of runs in pairs, longest first.
using RunLengths = std::vector<int>;

class Ladder {
public:
    Ladder() = default;
    // The cards must be of one effective suit.
    Ladder(CardSpan cards, Trump trump);

    [[nodiscard]] int pairs() const;
    [[nodiscard]] bool has(Run run) const;

    // The highest of the longest runs; its length is 0 when there is no pair.
    [[nodiscard]] Run longest() const;

    // Whether separate runs of all these lengths can be cut from the ladder.
    [[nodiscard]] bool fits(std::span<const int> lengths) const;

    // Whether the ladder has this run and room for the other lengths beside it.
    [[nodiscard]] bool starts_with(Run run, std::span<const int> others) const;

    // The highest place for the first length that leaves room for the others.
    [[nodiscard]] std::optional<Run> highest_fit(std::span<const int> lengths) const;

    // As many of the lengths as fit together, longer ones before shorter ones.
    [[nodiscard]] RunLengths answerable(std::span<const int> lengths) const;

    [[nodiscard]] Ladder with(Run run) const { return changed(run, 1); }
    [[nodiscard]] Ladder without(Run run) const { return changed(run, -1); }

private:
    [[nodiscard]] Ladder changed(Run run, int change) const;

    std::array<std::uint8_t, kLevels> pairs_{};
};

}  // namespace quenvalor::rules
