// Quen5Code.cardrules: the card engine for Python. Each function checks its arguments and hands
// them to its namesake in rules/, whose headers state the rules.

#include <algorithm>
#include <array>
#include <utility>

#include <nanobind/nanobind.h>
#include <nanobind/stl/array.h>

#include "cardrules/arguments.h"
#include "cardrules/casters.h"
#include "cardrules/seats.h"
#include "rules/bottom.h"
#include "rules/follow.h"
#include "rules/lead.h"
#include "rules/pattern.h"

namespace quenvalor::cardrules {
namespace {

namespace nb = nanobind;
using namespace nb::literals;
using namespace rules;

// Binds `function(trump, arguments...)` as `name(arguments..., trump_suit, trump_rank)`.
template <typename Result, typename... Arguments, typename... Names>
void def_with_trump(nb::module_& module, const char* name, Result (*function)(Trump, Arguments...),
                    Names... names) {
    // The C++ functions take the trump first so that the other parameters form a trailing pack,
    // which can be deduced from the function pointer. Python still passes the trump last. The suit
    // may be None but has no default, so a caller has to give it.
    module.def(
        name,
        [function](Arguments... arguments, TrumpSuitText suit, Rank rank) {
            // to_trump runs before the body of `function`, so a bad trump is reported ahead of
            // what the function itself checks.
            return function(to_trump(suit, rank), arguments...);
        },
        names..., "trump_suit"_a.none(), "trump_rank"_a);
}

// The functions below have Python's arguments and results.
namespace python {

int card_sort_key(Trump trump, Card card) {
    return rules::card_sort_key(card, trump);
}

std::string_view get_card_suit(Trump trump, Card card) {
    return suit_text(rules::get_card_suit(card, trump));
}

Cards get_cards_of_suit(Trump trump, const Cards& hand, std::string_view suit) {
    // The suit here is an effective one: "TRUMP" is accepted and a joker's kind is refused, unlike
    // in trump_suit.
    return rules::get_cards_of_suit(checked_cards(hand), to_effective_suit(suit), trump);
}

std::pair<Cards, Cards> pickup_bottom(Trump trump, const Cards& hand, const Cards& bottom) {
    // The check waits until hand and bottom are joined, because each can be possible alone and the
    // two together not: a hand with both copies of a card and a bottom with one more make three,
    // which is refused here.
    const Cards taken = rules::pickup_bottom(hand, bottom, trump);
    checked_cards(taken);
    return {taken, bottom};
}

// Takes the trump's two parts itself, because is_baguo and called_suit follow them and have
// defaults, while def_with_trump puts the trump last.
std::pair<Cards, Cards> discard_bottom(const Cards& hand, TrumpSuitText trump_suit, Rank trump_rank,
                                       bool is_baguo, std::optional<Suit> called_suit) {
    const Trump trump = to_trump(trump_suit, trump_rank);
    // Stays empty unless is_baguo is set, so a called_suit given without it has no effect.
    std::optional<Card> baguo_card;
    if (is_baguo) {
        // A joker's kind is a Suit too, so the parameter's type alone would let one in. The throw
        // also guards the dereference on the next line.
        require(called_suit && !is_joker(*called_suit), "is_baguo needs the called suit");
        baguo_card = calling_card(*called_suit, trump_rank);
    }
    const Burial burial = rules::discard_bottom(checked_cards(hand), trump, baguo_card);
    return {burial.hand, burial.bottom};
}

std::string_view detect_pattern(Trump trump, const Cards& cards) {
    return pattern_name(rules::detect_pattern(checked_cards(cards), trump));
}

Cards get_pairs(Trump trump, const Cards& cards) {
    return rules::get_pairs(checked_cards(cards), trump);
}

std::pair<Cards, std::vector<Component>> get_pairs_tractors(Trump trump, const Cards& cards) {
    // One check serves both searches below, which read the same cards.
    checked_cards(cards);
    return {rules::get_pairs(cards, trump), get_tractors(cards, trump)};
}

bool is_valid_lead(Trump trump, const Cards& cards) {
    return rules::is_valid_lead(checked_cards(cards), trump);
}

std::pair<Cards, std::string_view> is_valid_flush_lead(Trump trump, std::string_view pattern,
                                                       const Cards& cards, PlayerId player_id,
                                                       const std::array<Cards, kSeats>& hands) {
    check_pattern_name(pattern);
    // Run only for the throw; the spans that checked_cards returns are dropped.
    std::ranges::for_each(hands, checked_cards);
    // C++ leaves open which argument is evaluated first, so if the lead and the seat are both bad,
    // either complaint may be the one that Python sees.
    const FlushVerdict verdict = rules::is_valid_flush_lead(checked_lead(cards, trump),
                                                            checked_seat(player_id), hands, trump);
    return {verdict.candidate, result_name(verdict.result)};
}

bool is_legal_follow(Trump trump, const Cards& hand, const Cards& lead, const Cards& selected) {
    return rules::is_legal_follow(checked_cards(hand), checked_lead(lead, trump), selected, trump);
}

Cards find_tractor_follow_response(const std::vector<Component>& lead_tractors,
                                   const std::vector<Component>& hand_tractors) {
    // Both lists are checked before the search starts, since its size depends on them.
    check_tractors(lead_tractors);
    check_tractors(hand_tractors);
    return rules::find_tractor_follow_response(lead_tractors, hand_tractors);
}

nb::tuple find_matching_pattern(Trump trump, const Cards& hand, const Cards& lead) {
    const PatternMatch match =
        rules::find_matching_pattern(checked_cards(hand), checked_lead(lead, trump), trump);
    // The first item tells how to read the second: after "enough" it is match.has_pattern, after
    // "shorter" it is match.suited. The candidate comes third in both, so callers have to test the
    // word before they use the rest.
    return match.has_enough ? nb::make_tuple("enough", match.has_pattern, match.candidate)
                            : nb::make_tuple("shorter", match.suited, match.candidate);
}

bool is_exact_pattern_match(Trump trump, std::string_view pattern, const Cards& lead,
                            const Cards& selected) {
    check_pattern_name(pattern);
    return rules::is_exact_pattern_match(checked_lead(lead, trump), checked_cards(selected), trump);
}

PlayerId get_winner(Trump trump, const Trick& trick) {
    // Refuses an empty trick, so get_winner has at least the lead to start from. A trick of one to
    // three plays passes, and gives the winner so far.
    check_trick(trick, trump);
    return rules::get_winner(trick, trump);
}

}  // namespace python

// The names after each function are Python's keywords for its parameters, in the same order and
// without the trump. nanobind refuses to compile a binding whose count of names differs from its
// count of parameters, so a new parameter needs a name here as well.
void bind_cards(nb::module_& module) {
    module.attr("SUITS") = SUITS;
    module.attr("JOKERS") = JOKERS;
    module.attr("LEAD_RANK") = LEAD_RANK;

    // Takes no arguments, so the engine's own function is bound without a wrapper.
    module.def("create_deck", create_deck);
    def_with_trump(module, "card_sort_key", python::card_sort_key, "card"_a);
    def_with_trump(module, "get_card_suit", python::get_card_suit, "card"_a);
    def_with_trump(module, "get_cards_of_suit", python::get_cards_of_suit, "hand"_a, "suit"_a);

    def_with_trump(module, "pickup_bottom", python::pickup_bottom, "hand"_a, "bottom"_a);
    module.def("discard_bottom", python::discard_bottom, "hand"_a, "trump_suit"_a.none(),
               "trump_rank"_a, "is_baguo"_a = false, "called_suit"_a = nb::none());
}

void bind_tricks(nb::module_& module) {
    def_with_trump(module, "detect_pattern", python::detect_pattern, "cards"_a);
    def_with_trump(module, "get_pairs", python::get_pairs, "cards"_a);
    def_with_trump(module, "get_pairs_tractors", python::get_pairs_tractors, "cards"_a);

    def_with_trump(module, "is_valid_lead", python::is_valid_lead, "cards"_a);
    def_with_trump(module, "is_valid_flush_lead", python::is_valid_flush_lead, "pattern"_a,
                   "cards"_a, "player_id"_a, "saved_hands"_a);

    def_with_trump(module, "is_legal_follow", python::is_legal_follow, "hand"_a, "lead_cards"_a,
                   "selected"_a);
    def_with_trump(module, "find_matching_pattern", python::find_matching_pattern, "hand"_a,
                   "lead_cards"_a);
    def_with_trump(module, "is_exact_pattern_match", python::is_exact_pattern_match,
                   "lead_pattern"_a, "lead_cards"_a, "selected"_a);
    module.def("find_tractor_follow_response", python::find_tractor_follow_response,
               "lead_tractors"_a, "hand_tractors"_a);

    // Bound straight to the engine, as scoring takes no trump. The casters still refuse a play
    // whose seat is not 0 to 3 and a card that parse_card rejects.
    module.def("calculate_score", calculate_score, "trick"_a);
    def_with_trump(module, "get_winner", python::get_winner, "trick"_a);
}

}  // namespace
}  // namespace quenvalor::cardrules

// This name has to match the extension's file name, because Python looks for the symbol
// PyInit_cardrules when it imports the module.
NB_MODULE(cardrules, module) {
    module.doc() = "The card engine: cards, patterns, following, tricks and the computer players.";
    quenvalor::cardrules::bind_cards(module);
    quenvalor::cardrules::bind_tricks(module);
    quenvalor::cardrules::bind_seats(module);
}
