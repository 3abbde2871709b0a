/*
 * Counts pairs by level and searches for places where runs can be cut. fits, highest_fit and
 * starts_with call one another, each round placing one length and passing on the others, until
 * none is left or only lone pairs remain. Lengths must come longest first for that last shortcut
 * to hold. Each trial works on a changed copy, so nothing has to be undone.
 */
#include "rules/ladder.h"

#include <algorithm>
#include <numeric>

namespace quenvalor::rules {

Ladder::Ladder(CardSpan cards, Trump trump) {
    for (auto card = cards.begin(); card != cards.end(); ++card) {
        // Compares whole cards, not levels: tied sevens of two suits share a level but make no
        // pair.
        const bool is_second_copy = std::find(cards.begin(), card, *card) != card;
        if (is_second_copy) ++pairs_[level(*card, trump)];
    }
}

int Ladder::pairs() const {
    return std::accumulate(pairs_.begin(), pairs_.end(), 0);
}

bool Ladder::has(Run run) const {
    if (run.top >= kLevels || run.length > run.top + 1) return false;
    for (int step = 0; step < run.length; ++step) {
        if (pairs_[run.top - step] == 0) return false;
    }
    return true;
}

Run Ladder::longest() const {
    Run best;
    int length = 0;
    for (int top = 0; top < kLevels; ++top) {
        length = pairs_[top] > 0 ? length + 1 : 0;
        // An equal length replaces the earlier run: with pairs on levels 2, 3, 6 and 7 the result
        // is headed at 7.
        if (length >= best.length) best = {.top = top, .length = length};
    }
    return best;
}

bool Ladder::fits(std::span<const int> lengths) const {
    if (std::accumulate(lengths.begin(), lengths.end(), 0) > pairs()) return false;
    // Lone pairs go anywhere, so for them the count is enough.
    return lengths.empty() || lengths.front() == 1 || highest_fit(lengths).has_value();
}

bool Ladder::starts_with(Run run, std::span<const int> others) const {
    // has must come first, since taking a pair from an empty level would wrap the unsigned count.
    return has(run) && without(run).fits(others);
}

std::optional<Run> Ladder::highest_fit(std::span<const int> lengths) const {
    // The highest place may leave too little: for {3, 2, 2} with pairs on levels 0 to 2 and 4 to
    // 7, tops 7 and 6 fail and 2 is returned.
    for (Run run{.top = kLevels - 1, .length = lengths.front()}; run.top >= 0; --run.top) {
        if (starts_with(run, lengths.subspan(1))) return run;
    }
    return std::nullopt;
}

RunLengths Ladder::answerable(std::span<const int> lengths) const {
    RunLengths answered;
    for (const int length : lengths) {
        answered.push_back(length);
        if (!fits(answered)) answered.pop_back();
    }
    return answered;
}

Ladder Ladder::changed(Run run, int change) const {
    Ladder result = *this;
    for (int step = 0; step < run.length; ++step) {
        auto& count = result.pairs_[run.top - step];
        count = static_cast<std::uint8_t>(count + change);
    }
    return result;
}

}  // namespace quenvalor::rules
