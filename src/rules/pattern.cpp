/*
 * Names the pattern of a set of cards and splits it into components, working from a Ladder. Both
 * `components` and `run_lengths` peel off the longest run until none is left, so the lengths of
 * one match the runs of the other. `get_tractors` divides the cards by suit first, because
 * `components` expects a single effective suit.
 */
#include "rules/pattern.h"

#include <algorithm>
#include <utility>

namespace quenvalor::rules {

Pattern detect_pattern(CardSpan cards, Trump trump) {
    if (!common_suit(cards, trump)) return Pattern::Mixed;
    if (cards.size() == 1) return Pattern::Single;
    const int length = Ladder(cards, trump).longest().length;
    // Cards outside the longest run make a flush: K K 9 9 has a longest run of 1, and 1 * 2 is not
    // 4. Two unlike cards have a run of 0 and end here too.
    if (std::ptrdiff_t{length} * kCopies != std::ssize(cards)) return Pattern::Flush;
    return length == 1 ? Pattern::Pair : Pattern::Tractor;
}

std::string_view pattern_name(Pattern pattern) {
    constexpr auto kNames =
        std::to_array<std::string_view>({"single", "pair", "tractor", "flush", "mixed"});
    return kNames.at(static_cast<std::size_t>(pattern));
}

std::vector<Component> components(CardSpan cards, Trump trump) {
    Cards rest(cards.begin(), cards.end());
    sort_cards(rest, trump);

    std::vector<Component> result;
    result.reserve(rest.size());
    Ladder ladder(rest, trump);
    for (Run run = ladder.longest(); run.length > 0; run = ladder.longest()) {
        result.push_back(take_run(rest, run, trump));
        // The ladder must lose the run that `rest` has just lost, or the next pass would look for
        // cards already taken.
        ladder = ladder.without(run);
    }
    for (const Card single : rest) {
        result.push_back({single});
    }
    return result;
}

RunLengths run_lengths(CardSpan cards, Trump trump) {
    RunLengths lengths;
    Ladder ladder(cards, trump);
    for (Run run = ladder.longest(); run.length > 0; run = ladder.longest()) {
        lengths.push_back(run.length);
        ladder = ladder.without(run);
    }
    return lengths;
}

Component take_run(Cards& cards, Run run, Trump trump) {
    Component taken;
    for (int step = 0; step < run.length; ++step) {
        const Card paired = *std::ranges::find_if(cards, [&](Card card) {
            // Sevens of different suits can share a level, so the level alone might pick one that
            // is held only once.
            return level(card, trump) == run.top - step && std::ranges::count(cards, card) > 1;
        });
        taken.insert(taken.end(), kCopies, paired);
    }
    remove_cards(cards, taken);
    return taken;
}

Cards get_pairs(CardSpan cards, Trump trump) {
    Cards pairs;
    for (auto card = cards.begin(); card != cards.end(); ++card) {
        // Counting only the cards before this one lists a pair once, at its second copy.
        if (std::count(cards.begin(), card, *card) == 1) pairs.push_back(*card);
    }
    sort_cards(pairs, trump);
    return pairs;
}

std::vector<Component> get_tractors(CardSpan cards, Trump trump) {
    std::vector<Component> tractors;
    for (const EffectiveSuit suit : kEffectiveSuits) {
        for (Component& component : components(get_cards_of_suit(cards, suit, trump), trump)) {
            if (component.size() > kCopies) tractors.push_back(std::move(component));
        }
    }
    return tractors;
}

}  // namespace quenvalor::rules
