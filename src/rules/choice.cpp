/*
 * Builds follows by setting aside the runs that are needed and topping up from the front of what
 * remains. preferred_follow plays what the led suit owes, while winning_follows tries each level
 * as the top of the largest component and keeps the plays that are stronger than the best so far.
 * Both rely on add_runs, which needs lengths already known to fit.
 */
#include "rules/choice.h"

#include <algorithm>
#include <span>
#include <utility>

#include "rules/follow.h"
#include "rules/ladder.h"
#include "rules/pattern.h"

namespace quenvalor::rules {
namespace {

// Moves runs of these lengths, which must fit, from the pool to the play. Each is headed by the
// foremost card that leaves room for the rest.
void add_runs(Cards& play, Cards& pool, std::span<const int> lengths, Trump trump) {
    // The ladder is rebuilt on each pass because the last run has left the pool. With pairs on
    // levels 3 to 6 and lengths {2, 2}, a run headed at 5 would strand 3 and 6, so that card is
    // passed over for one at 6 or 4.
    for (; !lengths.empty(); lengths = lengths.subspan(1)) {
        const Ladder ladder(pool, trump);
        const auto run_from = [&](Card head) { return Run{level(head, trump), lengths.front()}; };
        const Card head = *std::ranges::find_if(pool, [&](Card card) {
            return ladder.starts_with(run_from(card), lengths.subspan(1));
        });
        append(play, take_run(pool, run_from(head), trump));
    }
}

void fill_up(Cards& play, CardSpan pool, std::size_t size) {
    append(play, pool.first(std::min(pool.size(), size - play.size())));
}

// Cards of the pool laid out as the lead's components with the largest at `top`, or none.
Cards lay_out(Cards pool, int top, std::span<const int> lengths, std::size_t size, Trump trump) {
    // The pool is a copy, so a trial at one level leaves the caller's cards whole for the next.
    // Without runs the play needs only a single at `top`, which the pool must hold.
    Cards play;
    if (lengths.empty()) {
        play = {*std::ranges::find(pool, top, [trump](Card card) { return level(card, trump); })};
        remove_cards(pool, play);
    } else {
        const Run largest{.top = top, .length = lengths.front()};
        if (!Ladder(pool, trump).starts_with(largest, lengths.subspan(1))) return {};
        play = take_run(pool, largest, trump);
        add_runs(play, pool, lengths.subspan(1), trump);
    }
    fill_up(play, pool, size);
    return play;
}

}  // namespace

Cards preferred_follow(CardSpan hand, CardSpan lead, Trump trump) {
    const EffectiveSuit suit = get_card_suit(lead.front(), trump);
    Cards suited = get_cards_of_suit(hand, suit, trump);
    if (suited.size() <= lead.size()) {
        // The loop has no end check: it relies on the hand being at least as long as the lead.
        for (auto card = hand.begin(); suited.size() < lead.size(); ++card) {
            if (get_card_suit(*card, trump) != suit) suited.push_back(*card);
        }
        return suited;
    }
    Cards play;
    add_runs(play, suited, owed_runs(suited, lead, trump), trump);
    fill_up(play, suited, lead.size());
    return play;
}

std::vector<Cards> winning_follows(CardSpan hand, const Trick& trick, Trump trump) {
    const Cards& lead = trick.front().cards;
    Cards pool = get_cards_of_suit(hand, get_card_suit(lead.front(), trump), trump);
    if (pool.empty()) pool = get_cards_of_suit(hand, EffectiveSuit::Trumps, trump);
    // Also ends the search for a hand with neither the led suit nor trumps.
    if (pool.size() < lead.size()) return {};

    const auto best = strength(lead, winning_play(trick, trump).cards, trump);
    const RunLengths lengths = run_lengths(lead, trump);
    std::vector<Cards> follows;
    for (int top = 0; top < kLevels; ++top) {
        const auto is_at_top = [&](Card card) { return level(card, trump) == top; };
        const auto head = std::ranges::find_if(pool, is_at_top);
        if (head == pool.end()) continue;
        Cards play = lay_out(pool, top, lengths, lead.size(), trump);
        if (strength(lead, play, trump) > best) follows.push_back(std::move(play));
    }
    return follows;
}

}  // namespace quenvalor::rules
