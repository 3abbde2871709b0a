/*
 * Ranks the plays of a trick by one number each, so that finding the winner is a single pass.
 * `strength` decides whether a play can compete at all and leaves the level to `top_level`.
 * `winning_play` then keeps the highest strength.
 */
#include "rules/trick.h"

#include <algorithm>

#include "rules/ladder.h"
#include "rules/pattern.h"

namespace quenvalor::rules {

std::optional<int> top_level(CardSpan lead, CardSpan cards, Trump trump) {
    if (cards.empty()) return std::nullopt;
    const RunLengths lengths = run_lengths(lead, trump);
    // No lengths means that the lead holds only singles, so the highest card decides.
    if (lengths.empty()) {
        const auto level_of = [trump](Card card) { return level(card, trump); };
        return level_of(std::ranges::max(cards, {}, level_of));
    }
    const auto run = Ladder(cards, trump).highest_fit(lengths);
    return run ? std::optional(run->top) : std::nullopt;
}

int calculate_score(const Trick& trick) {
    int score = 0;
    for (const Play& play : trick) {
        score += points(play.cards);
    }
    return score;
}

std::optional<int> strength(CardSpan lead, CardSpan cards, Trump trump) {
    const auto suit = common_suit(cards, trump);
    if (!suit || cards.size() != lead.size()) return std::nullopt;

    if (suit == get_card_suit(lead.front(), trump)) {
        // A flush is matched in its own suit at best, and the tie then goes to the lead.
        const bool is_flush = detect_pattern(lead, trump) == Pattern::Flush;
        // A same-suit follow to a flush gets the lead's own strength whatever its cards, which can
        // tie but not win.
        return top_level(lead, is_flush ? lead : cards, trump);
    }
    if (suit != EffectiveSuit::Trumps) return std::nullopt;
    const auto top = top_level(lead, cards, trump);
    // The offset puts every ruff above the plain suits: a trump at level 0 scores 16, a plain ace
    // 11. Led trumps have returned above without it.
    return top ? std::optional(kLevels + *top) : std::nullopt;
}

const Play& winning_play(const Trick& trick, Trump trump) {
    const Play* winner = &trick.front();
    std::optional<int> best;
    for (const Play& play : trick) {
        // An empty strength compares below any number and not above another empty one, so such a
        // play never wins. The strict comparison leaves a tie with the earlier play.
        if (const auto own = strength(trick.front().cards, play.cards, trump); own > best) {
            best = own;
            winner = &play;
        }
    }
    return *winner;
}

PlayerId get_winner(const Trick& trick, Trump trump) {
    return winning_play(trick, trump).player_id;
}

}  // namespace quenvalor::rules
