/*
 * Turns a selection of cards into an acceptance or into the notice that explains its refusal.
 * `check_play` sends the opening play of a trick to `check_lead` and any other to `check_follow`.
 * For a follow, `judge_follow` alone decides whether it is legal; `first_refusal` runs only once
 * that answer is no, to find the notice. Nothing is kept between calls: hands, trump and trick
 * come in as arguments, and the debug trace is handed down by pointer.
 */
#include "game/checks.h"

#include <algorithm>
#include <string>
#include <vector>

#include "rules/follow.h"
#include "rules/lead.h"
#include "rules/pattern.h"

namespace quenvalor::game {
namespace {

using rules::Cards;
using rules::CardSpan;
using rules::Component;
using rules::Trump;
using Trace = std::vector<std::string>;

void note(Trace* trace, std::string line) {
    // A null `trace` is allowed and drops the line, so callers need no test of their own.
    if (trace) trace->push_back(std::move(line));
}

// The table's old tests compare cards by value only, so one copy stands for both.
bool contains(CardSpan list, rules::Card card) {
    return std::ranges::find(list, card) != list.end();
}

bool all_in(CardSpan cards, CardSpan list) {
    // This tests membership, not number: two copies in `cards` are satisfied by a single copy in
    // `list`, and an empty `cards` always passes.
    return std::ranges::all_of(cards, [&](rules::Card card) { return contains(list, card); });
}

Notice notice_of(rules::FollowVerdict verdict) {
    switch (verdict) {
        case rules::FollowVerdict::WrongCount: return Notice::WrongCount;
        case rules::FollowVerdict::WrongPattern: return Notice::WrongPattern;
        case rules::FollowVerdict::WrongCards:
        // `check_follow` returns before it gets here with Legal, so that case is listed only to
        // complete the switch.
        case rules::FollowVerdict::Legal: break;
    }
    return Notice::WrongCards;
}

Notice notice_of(rules::FlushResult result) {
    switch (result) {
        case rules::FlushResult::Success: return Notice::FlushStands;
        case rules::FlushResult::FailSingle: return Notice::FlushFailedOnSingle;
        case rules::FlushResult::FailPair: return Notice::FlushFailedOnPair;
        case rules::FlushResult::FailTractor: return Notice::FlushFailedOnTractor;
    }
    return Notice::FlushStands;
}

// The obligations of following a flush, in the table's order.
std::optional<Notice> flush_refusal(CardSpan hand, CardSpan lead, CardSpan selected, Trump trump) {
    const Cards lead_pairs = rules::get_pairs(lead, trump);
    // The tests below run from suit to tractors to pairs, and the first one unmet gives the
    // notice.
    const std::vector<Component> lead_tractors = rules::get_tractors(lead, trump);
    const Cards same_suit_cards =
        rules::get_cards_of_suit(hand, rules::get_card_suit(lead.front(), trump), trump);
    // A hand without the led suit owes the flush nothing, so the decision passes on to
    // `match_refusal`.
    if (same_suit_cards.empty()) return {};
    // With no more cards of the suit than were led, all of them must be played. Against a lead of
    // five, a hand with three of the suit must play those three, and the other two are not tested
    // here.
    if (same_suit_cards.size() <= lead.size()) {
        if (!all_in(same_suit_cards, selected)) return Notice::WrongCards;
        return {};
    }
    // From here on the hand has more of the suit than it needs, so no card from outside it may be
    // selected.
    if (!all_in(selected, same_suit_cards)) return Notice::WrongCards;

    const Cards response_pairs = rules::get_pairs(same_suit_cards, trump);
    if (!lead_tractors.empty()) {
        const Cards candidate_tractors = rules::find_tractor_follow_response(
            lead_tractors, rules::get_tractors(same_suit_cards, trump));
        if (!all_in(candidate_tractors, selected)) return Notice::WrongPattern;
    }
    // A hand with no more pairs than the lead must play every pair it has; one with more may
    // choose which. Against two led pairs, a hand with one must play that one, while a hand with
    // three must select at least two.
    if (response_pairs.size() <= lead_pairs.size()) {
        if (!all_in(response_pairs, selected)) return Notice::WrongPattern;
    } else if (rules::get_pairs(selected, trump).size() < lead_pairs.size()) {
        return Notice::WrongPattern;
    }
    return {};
}

// The table's old tests of a follow against what the hand holds of the led suit.
std::optional<Notice> match_refusal(CardSpan hand, CardSpan lead, CardSpan selected, Trump trump,
                                    Trace* trace) {
    const rules::PatternMatch match = rules::find_matching_pattern(hand, lead, trump);
    const Cards& candidate = match.candidate;
    note(trace, std::string("matched_suit: ") + (match.has_enough ? "enough" : "shorter") +
                    ", matched_pattern: " +
                    (match.has_enough ? (match.has_pattern ? "True" : "False")
                                      : std::to_string(match.suited)) +
                    ", candidate: " + rules::to_string(candidate));
    const auto within = [&](CardSpan cards) {
        return all_in(cards, candidate) ? std::nullopt : std::optional(Notice::WrongCards);
    };
    if (!match.has_enough) {
        // What the hand holds of the suit, all of which must be played.
        const auto must_count = static_cast<std::size_t>(match.suited);
        // When 0 < `must_count` < the candidate's size, only the tail of the candidate is taken:
        // with four candidate cards and two of the suit, the last two. Otherwise the whole
        // candidate stands.
        const CardSpan must_played = must_count == 0 || must_count >= candidate.size()
                                         ? CardSpan(candidate)
                                         : CardSpan(candidate).last(must_count);
        note(trace, "Must played cards: " + rules::to_string(must_played) +
                        ", selected: " + rules::to_string(selected));
        // Either condition is enough: the selection includes everything in `must_played`, or it is
        // drawn wholly from the candidate.
        if (all_in(must_played, selected) || all_in(selected, candidate)) return {};
        return Notice::WrongCards;
    }
    if (match.has_pattern) {
        // The hand can match the led pattern, so the pattern is tested before the cards; a
        // selection wrong in both gets WrongPattern.
        if (!rules::is_exact_pattern_match(lead, selected, trump)) return Notice::WrongPattern;
        return within(selected);
    }
    // Only a tractor that the hand cannot match leaves an obligation to play pairs instead. For
    // other patterns it is enough to stay within the candidate.
    if (rules::detect_pattern(lead, trump) != rules::Pattern::Tractor) return within(selected);

    const Cards possible_pairs = rules::get_pairs(candidate, trump);
    note(trace, "Possible pairs: " + rules::to_string(possible_pairs) +
                    ", required count: " + std::to_string(lead.size()));
    // `possible_pairs` has one entry per pair, hence the multiplication. With two copies to a
    // pair, two pairs cover a lead of four cards, and the selection must then come entirely from
    // pairs.
    if (possible_pairs.size() * rules::kCopies >= lead.size()) {
        return all_in(selected, possible_pairs) ? std::nullopt
                                                : std::optional(Notice::WrongPattern);
    }
    if (possible_pairs.empty()) return within(selected);
    const Cards selected_pairs = rules::get_pairs(selected, trump);
    // The pairs fall short of the lead, so as many must be selected as the candidate holds. With
    // one pair against a lead of four, the selection needs exactly one pair, and its two other
    // cards are checked as singles below.
    if (selected_pairs.size() != possible_pairs.size()) return Notice::WrongPattern;
    Cards selected_singles(selected.begin(), selected.end());
    // Comparing by value removes both copies of each pair, which leaves just the unpaired cards.
    std::erase_if(selected_singles,
                  [&](rules::Card card) { return contains(selected_pairs, card); });
    return within(selected_singles);
}

// The first obligation that the table's old tests find unmet.
std::optional<Notice> first_refusal(CardSpan hand, CardSpan lead, CardSpan selected, Trump trump,
                                    Trace* trace) {
    if (selected.size() != lead.size()) return Notice::WrongCount;
    if (rules::detect_pattern(lead, trump) == rules::Pattern::Flush) {
        // A flush that passes its own tests still goes through `match_refusal`, which may find
        // another notice.
        if (auto refusal = flush_refusal(hand, lead, selected, trump)) return refusal;
    }
    return match_refusal(hand, lead, selected, trump, trace);
}

PlayVerdict check_lead(CardSpan selected, rules::PlayerId seat, std::span<const Cards> hands,
                       Trump trump) {
    if (!rules::is_valid_lead(selected, trump)) return {.refusal = Notice::InvalidLead};
    const rules::Pattern pattern = rules::detect_pattern(selected, trump);
    // Any other valid lead is accepted as selected; only a flush has to be compared with the other
    // hands.
    if (pattern != rules::Pattern::Flush) return {.cards = {selected.begin(), selected.end()}};
    rules::FlushVerdict flush = rules::is_valid_flush_lead(selected, seat, hands, trump);
    // The trace must be built before `flush.candidate` is moved into the verdict, or it would log
    // a list already emptied.
    Trace trace{"Detected pattern: " + std::string(rules::pattern_name(pattern)),
                "Flush candidate: " + rules::to_string(flush.candidate) +
                    ", Message: " + std::string(rules::result_name(flush.result))};
    return {.cards = std::move(flush.candidate),
            .flush = notice_of(flush.result),
            .trace = std::move(trace)};
}

}  // namespace

bool check_baguo(CardSpan cards, rules::Card called_card) {
    // One copy passes and two do not, because the count must exceed `kCalledCardsToKeep`.
    return std::ranges::count(cards, called_card) > kCalledCardsToKeep;
}

std::optional<Notice> check_burial(CardSpan selected, std::optional<rules::Card> called_card) {
    // The size is tested first, so a selection of nine cards that includes both copies is told to
    // bury eight.
    if (selected.size() != rules::kBottomSize) return Notice::BuryEight;
    if (called_card && check_baguo(selected, *called_card)) return Notice::KeepCalledCard;
    return {};
}

std::optional<Notice> check_follow(CardSpan hand, CardSpan lead, CardSpan selected, Trump trump,
                                   Trace* trace) {
    const rules::FollowVerdict verdict = rules::judge_follow(hand, lead, selected, trump);
    if (verdict == rules::FollowVerdict::Legal) return {};
    // The old tests let some follows through that hold back a copy of a card that must be played.
    return first_refusal(hand, lead, selected, trump, trace).value_or(notice_of(verdict));
}

PlayVerdict check_play(CardSpan hand, const rules::Trick& trick, CardSpan selected,
                       rules::PlayerId seat, std::span<const Cards> hands, Trump trump) {
    if (selected.empty()) return {.refusal = Notice::NothingSelected};
    // `hands` matters only on this path; a follow is judged from the player's own hand.
    if (trick.empty()) return check_lead(selected, seat, hands, trump);
    // The first play of the trick sets what must be followed. It must hold at least one card,
    // since `front()` is called on its cards here and in `flush_refusal`.
    const rules::Play& lead = trick.front();
    Trace trace{"Lead player: " + std::to_string(lead.player_id) +
                ", lead cards: " + rules::to_string(lead.cards) + ", lead suit: " +
                std::string(rules::suit_text(rules::get_card_suit(lead.cards.front(), trump))) +
                ", lead pattern: " +
                std::string(rules::pattern_name(rules::detect_pattern(lead.cards, trump)))};
    std::optional<Notice> refusal = check_follow(hand, lead.cards, selected, trump, &trace);
    // A refusal still carries the trace, but `cards` stays empty.
    if (refusal) return {.refusal = refusal, .trace = std::move(trace)};
    return {.cards = {selected.begin(), selected.end()}, .trace = std::move(trace)};
}

}  // namespace quenvalor::game
