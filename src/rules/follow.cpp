/*
 * Works out what a follower owes and whether a play pays it. owed_runs derives the runs and pairs
 * from the follower's cards of the led suit, and judge_follow holds the selected cards to them
 * once count, ownership and suit have passed. find_tractor_follow_response looks at tractors
 * alone: it removes each pair in turn and sees whether the answer can still be cut from the rest.
 */
#include "rules/follow.h"

#include <algorithm>
#include <functional>
#include <numeric>
#include <vector>

namespace quenvalor::rules {
namespace {

int length_of(const Component& tractor) {
    return static_cast<int>(tractor.size()) / kCopies;
}

bool has_seven(const Component& tractor) {
    return std::ranges::count(tractor, LEAD_RANK, &Card::rank) > 0;
}

// Whether all the lengths can be cut from unconnected runs of the sizes in `stock`.
bool can_cut(std::span<const int> lengths, RunLengths stock) {
    // Tries each run for the first length and puts the length back if the others then fail. For
    // {3, 2, 2} from {4, 3}, taking 3 from the 4 leaves {1, 3}, too little for both twos, so the 3
    // comes from the second run and the 4 is split.
    if (lengths.empty()) return true;
    for (int& size : stock) {
        if (size < lengths.front()) continue;
        size -= lengths.front();
        if (can_cut(lengths.subspan(1), stock)) return true;
        size += lengths.front();
    }
    return false;
}

}  // namespace

FollowVerdict judge_follow(CardSpan hand, CardSpan lead, CardSpan selected, Trump trump) {
    if (selected.size() != lead.size()) return FollowVerdict::WrongCount;
    if (!holds(hand, selected)) return FollowVerdict::WrongCards;

    const EffectiveSuit suit = get_card_suit(lead.front(), trump);
    const Cards suited = get_cards_of_suit(hand, suit, trump);
    const Cards followed = get_cards_of_suit(selected, suit, trump);
    // With three cards of the led suit against a lead of four, all three must be in the play.
    if (followed.size() < std::min(suited.size(), lead.size())) return FollowVerdict::WrongCards;

    const bool pays_runs = Ladder(followed, trump).fits(owed_runs(suited, lead, trump));
    return pays_runs ? FollowVerdict::Legal : FollowVerdict::WrongPattern;
}

bool is_legal_follow(CardSpan hand, CardSpan lead, CardSpan selected, Trump trump) {
    return judge_follow(hand, lead, selected, trump) == FollowVerdict::Legal;
}

RunLengths owed_runs(CardSpan suited, CardSpan lead, Trump trump) {
    const Ladder held(suited, trump);
    RunLengths owed = held.answerable(run_lengths(lead, trump));

    // A tractor that cannot be answered still calls for its number of pairs.
    const int pairs = std::min(Ladder(lead, trump).pairs(), held.pairs());
    // Added at the end, the ones keep the lengths longest first. A lead of three linked pairs
    // against a hand with just two linked pairs has no answerable run, so {1, 1} is owed.
    owed.insert(owed.end(), pairs - std::accumulate(owed.begin(), owed.end(), 0), 1);
    return owed;
}

// Ladder needs cards of one effective suit, so common_suit has to be checked before it.
bool is_exact_pattern_match(CardSpan lead, CardSpan selected, Trump trump) {
    return selected.size() == lead.size() && common_suit(selected, trump) &&
           Ladder(selected, trump).fits(run_lengths(lead, trump));
}

PatternMatch find_matching_pattern(CardSpan hand, CardSpan lead, Trump trump) {
    const Cards suited = get_cards_of_suit(hand, get_card_suit(lead.front(), trump), trump);
    // Also guards the pattern test: a pair alone would fit the run lengths of a pair led with a
    // single, though it is a card short.
    const bool has_enough = suited.size() >= lead.size();
    return {
        .has_enough = has_enough,
        .has_pattern = has_enough && Ladder(suited, trump).fits(run_lengths(lead, trump)),
        .candidate = suited.empty() ? Cards(hand.begin(), hand.end()) : suited,
        .suited = static_cast<int>(suited.size()),
    };
}

Cards find_tractor_follow_response(std::span<const Component> lead_tractors,
                                   std::span<const Component> hand_tractors) {
    // A second pair of sevens would let two answers cross, which frees other cards too.
    if (lead_tractors.size() > 1 && std::ranges::any_of(hand_tractors, has_seven)) return {};

    RunLengths asked(lead_tractors.size());
    RunLengths stock(hand_tractors.size());
    std::ranges::transform(lead_tractors, asked.begin(), length_of);
    std::ranges::transform(hand_tractors, stock.begin(), length_of);
    std::ranges::sort(asked, std::greater{});

    RunLengths owed;
    for (const int length : asked) {
        owed.push_back(length);
        if (!can_cut(owed, stock)) owed.pop_back();
    }

    // A pair is required if the answer cannot be cut from what lies on either side of it.
    Cards required;
    for (std::size_t tractor = 0; tractor < stock.size(); ++tractor) {
        for (int pair = 0; pair < stock[tractor]; ++pair) {
            // For an owed {2} and a tractor of three pairs, dropping the first or last pair leaves
            // a run of 2, but dropping the middle one leaves {1, 1}. So only the middle pair is
            // required.
            RunLengths split = stock;
            split[tractor] = pair;
            split.push_back(stock[tractor] - pair - 1);
            // The two copies of a pair must lie side by side in the component for this index to
            // land on each pair once.
            const Card card = hand_tractors[tractor][static_cast<std::size_t>(pair) * kCopies];
            if (card.rank != LEAD_RANK && !can_cut(owed, split)) {
                required.insert(required.end(), kCopies, card);
            }
        }
    }
    return required;
}

}  // namespace quenvalor::rules
