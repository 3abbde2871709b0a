/*
 * Estimates, from what one seat can see, which cards are still out and how likely a play is to
 * hold against the rivals. The constructor does the counting once: unseen cards by effective suit,
 * suits that seats have shown to be empty, and the rivals, both all of them and those still to
 * play. The queries read these tables. The master checks give a plain yes or no from the pooled
 * unseen cards, while hold_chance multiplies rough odds for each rival.
 */
#include "rules/outlook.h"

#include <algorithm>
#include <cmath>

#include "rules/lead.h"
#include "rules/pattern.h"

namespace quenvalor::rules {
namespace {

std::size_t index(EffectiveSuit suit) {
    return static_cast<std::size_t>(suit);
}

// The chance that a hand of `held` cards, out of `unseen`, has at least one of `wanted` of them.
double chance_of_any(std::size_t wanted, std::size_t held, std::size_t unseen) {
    // Treats the wanted cards as independent, which is an approximation. With 2 wanted, 10 held
    // and 40 unseen, each is missed with 0.75, so the result is 1 - 0.75 * 0.75, about 0.44.
    if (wanted == 0 || unseen == 0) return 0;
    const double missed =
        1.0 - std::min(1.0, static_cast<double>(held) / static_cast<double>(unseen));
    return 1.0 - std::pow(missed, static_cast<double>(wanted));
}

// The same for both copies of one of `pairs` cards whose copies are all unseen.
double chance_of_pair(std::size_t pairs, std::size_t held, std::size_t unseen) {
    // With fewer than two unseen cards the division below would be by zero. One pair, 10 held and
    // 40 unseen give 90 / 1560, about 0.06.
    if (pairs == 0 || unseen < 2) return 0;
    const double both = std::min(
        1.0, static_cast<double>(held * (held - 1)) / static_cast<double>(unseen * (unseen - 1)));
    return 1.0 - std::pow(1.0 - both, static_cast<double>(pairs));
}

}  // namespace

// Keeps pointers to the seat and the trick, so both must outlive this object. The tables are not
// updated afterwards: once a card is played, a new Outlook is needed.
Outlook::Outlook(const Player& seat, const Trick& trick)
    : seat_(&seat), trick_(&trick), trump_(seat.trump()) {
    std::array<int, kKinds> unseen;
    unseen.fill(kCopies);
    for (const Card card : seat.hand) {
        --unseen[kind_of(card)];
    }

    const auto note = [&](const Trick& seen) {
        if (seen.empty()) return;
        const Cards& lead = seen.front().cards;
        const EffectiveSuit led = get_card_suit(lead.front(), trump_);
        for (const Play& play : seen) {
            for (const Card card : play.cards) {
                --unseen[kind_of(card)];
            }
            const auto followed = std::ranges::count_if(
                play.cards, [&](Card card) { return get_card_suit(card, trump_) == led; });
            // A seat has to follow suit as long as it can, so a play with too few led cards shows
            // that none are left.
            if (static_cast<std::size_t>(followed) < lead.size()) {
                voids_[play.player_id].set(index(led));
            }
        }
    };
    for (const Trick& finished : seat.trick_history) {
        note(finished);
    }
    note(trick);

    for (const Suit suit : SUITS) {
        for (const PlayerId shown : seat.suit_empty_players[suit]) {
            // The bit is set by Suit and read by EffectiveSuit, so the plain suits must have the
            // same numbers in both.
            if (shown >= 0 && shown < kSeats) voids_[shown].set(static_cast<std::size_t>(suit));
        }
    }
    for (std::size_t each = kKinds; each-- > 0;) {
        const Card card = card_of_kind(each);
        Cards& cards = unseen_[index(get_card_suit(card, trump_))];
        // insert takes an unsigned count, so a negative one has to be stopped at 0.
        cards.insert(cards.end(), std::max(unseen[each], 0), card);
    }

    for (PlayerId other = 0; other < kSeats; ++other) {
        if (!is_friend(other)) rivals_.push_back(other);
    }
    // Counts the seats after this one, on the understanding that it plays next: with four seats
    // and one play on the table, 4 - 1 - 1 leaves two.
    const int to_play = kSeats - 1 - static_cast<int>(trick.size());
    for (int step = 1; step <= to_play; ++step) {
        const PlayerId later = next_seat(seat.player_id, step);
        if (!is_friend(later)) rivals_to_play_.push_back(later);
    }
}

const Cards& Outlook::unseen(EffectiveSuit suit) const {
    return unseen_[index(suit)];
}

bool Outlook::is_friend(PlayerId seat) const {
    return seat == seat_->player_id || std::ranges::count(seat_->partner_id, seat) > 0;
}

bool Outlook::is_void(PlayerId seat, EffectiveSuit suit) const {
    return voids_[seat].test(index(suit));
}

bool Outlook::may_lack(PlayerId seat, EffectiveSuit suit, std::size_t cards) const {
    // If only 2 cards of a suit are unseen, no other seat can have 3. A false result means just
    // that nothing shows a lack, not that the seat has the cards.
    return is_void(seat, suit) || unseen(suit).size() < cards;
}

bool Outlook::is_master(Card card) const {
    std::uint8_t& known = single_masters_[kind_of(card)];
    // Remembers the answer by kind: 0 is not yet asked, 1 is no and 2 is yes. This holds because
    // the unseen cards stay fixed after construction.
    if (known == 0) known = is_master(CardSpan(&card, 1)) ? 2 : 1;
    return known == 2;
}

bool Outlook::may_ruff(PlayerId rival, CardSpan lead) const {
    const EffectiveSuit led = get_card_suit(lead.front(), trump_);
    // A trump lead cannot be ruffed. For other suits the rival must also have room for trumps, and
    // the unseen trumps must be able to form the lead's pattern.
    if (led == EffectiveSuit::Trumps || !may_lack(rival, led, lead.size())) return false;
    const Cards& trumps = unseen(EffectiveSuit::Trumps);
    return !is_void(rival, EffectiveSuit::Trumps) && trumps.size() >= lead.size() &&
           top_level(lead, trumps, trump_).has_value();
}

bool Outlook::is_master(CardSpan component) const {
    const EffectiveSuit suit = get_card_suit(component.front(), trump_);
    // The unseen cards are judged as if one hand held them all, so a higher pair denies mastery
    // even if its copies lie in different hands.
    return !is_beaten(component, unseen(suit), trump_) && !may_be_ruffed(component);
}

bool Outlook::may_be_ruffed(CardSpan lead) const {
    return std::ranges::any_of(rivals_, [&](PlayerId rival) { return may_ruff(rival, lead); });
}

double Outlook::hold_chance(int strength) const {
    // Needs a trick that has been led, since the first play sets the pattern.
    return hold_chance(trick_->front().cards, strength, rivals_to_play_);
}

double Outlook::lead_chance(CardSpan lead) const {
    return hold_chance(lead, *strength(lead, lead, trump_), rivals_);
}

// Strengths below kLevels are levels in the led suit, and those from kLevels up are trumps played
// on it, so one number tells which cards can still beat the play.
double Outlook::hold_chance(CardSpan lead, int strength, std::span<const PlayerId> rivals) const {
    // A rival's chance to hold a higher tractor, or trumps to ruff more than a single with, when
    // the unseen cards allow one.
    constexpr double kRunThreat = 0.35;

    const EffectiveSuit led = get_card_suit(lead.front(), trump_);
    const bool is_single = lead.size() == 1;
    const Pattern pattern = detect_pattern(lead, trump_);
    const bool is_flush = pattern == Pattern::Flush;
    const bool is_pair = pattern == Pattern::Pair;
    std::size_t unseen_total = 0;
    for (const Cards& cards : unseen_) {
        unseen_total += cards.size();
    }
    // This seat's own hand size stands in for each rival's. The two agree while neither has played
    // to the trick.
    const std::size_t held = seat_->hand.size();
    const auto higher = [&](EffectiveSuit suit, int above) {
        return static_cast<std::size_t>(std::ranges::count_if(
            unseen(suit), [&](Card card) { return level(card, trump_) > above; }));
    };
    const auto higher_pairs = [&](EffectiveSuit suit, int above) {
        std::array<int, kKinds> copies{};
        std::size_t pairs = 0;
        for (const Card card : unseen(suit)) {
            // Counts a kind when its second copy turns up, so tied sevens of two suits are two
            // pairs, not one.
            if (level(card, trump_) > above && ++copies[kind_of(card)] == kCopies) ++pairs;
        }
        return pairs;
    };

    double chance = 1.0;
    for (const PlayerId rival : rivals) {
        double same = 0;
        // Following suit cannot beat a flush that was allowed to stand, nor a trump played on a
        // plain suit, so only a ruff threatens those.
        if (!is_flush && !is_void(rival, led) && strength < kLevels) {
            if (is_single) {
                same = chance_of_any(higher(led, strength), held, unseen_total);
            } else if (is_pair) {
                same = chance_of_pair(higher_pairs(led, strength), held, unseen_total);
            } else if (unseen(led).size() >= lead.size() &&
                       top_level(lead, unseen(led), trump_) > strength) {
                // An empty top_level compares as less than any number, so unseen cards that cannot
                // form the run do not get here.
                same = kRunThreat;
            }
        }
        double ruff = 0;
        if (may_ruff(rival, lead)) {
            // With -1 every trump is higher, as when nobody has ruffed yet. A strength of kLevels
            // + 3 gives 3, so only trumps from level 4 up count.
            const int above = strength >= kLevels ? strength - kLevels : -1;
            if (is_single) {
                ruff = chance_of_any(higher(EffectiveSuit::Trumps, above), held, unseen_total);
            } else if (kLevels + *top_level(lead, unseen(EffectiveSuit::Trumps), trump_) >
                       strength) {
                ruff = kRunThreat;
            }
        }
        // The threats are taken as independent: 0.2 in suit and 0.5 by ruffing leave 0.8 * 0.5 =
        // 0.4 of the chance. With no rivals it stays at 1.
        chance *= (1 - same) * (1 - ruff);
    }
    return chance;
}

}  // namespace quenvalor::rules
