/*
 * Gives Python a computer player whose whole state is the attributes of its Python object. The
 * constructor fills them from a fresh Player; each call to play reads them back, checks them and
 * lets a RuleBasedBot choose. form_sides reads only the hands and writes partner_id, which a later
 * play then picks up. Nothing is cached in C++ between calls, so a change made from Python counts
 * at the next one.
 */
#include "cardrules/seats.h"

#include <algorithm>
#include <array>
#include <string>

#include <nanobind/stl/array.h>
#include <nanobind/stl/string.h>

#include "cardrules/arguments.h"
#include "cardrules/casters.h"
#include "rules/bot.h"
#include "rules/player.h"
#include "rules/sides.h"

namespace quenvalor::cardrules {
namespace {

namespace nb = nanobind;
using namespace nb::literals;
using namespace rules;

// All that it knows lives in the Python object's dictionary.
struct BotSeat {};

// Reports a missing attribute and one that fails to convert with the same TypeError, which names
// the attribute. try_cast returns false where nb::cast would throw an error of its own.
template <typename T>
T member(nb::handle seat, const char* name) {
    T value{};
    if (!nb::hasattr(seat, name) || !nb::try_cast(seat.attr(name), value)) {
        throw nb::type_error(
            ("the seat's " + std::string(name) + " is missing or malformed").c_str());
    }
    return value;
}

void create_bot(nb::pointer_and_handle<BotSeat> self, PlayerId player_id, TrumpSuitText trump_suit,
                Rank trump_rank) {
    const Trump trump = to_trump(trump_suit, trump_rank);
    const Player fresh{.player_id = checked_seat(player_id), .trump_rank = trump.rank};
    // Built only after the trump and the seat have passed, so refused arguments leave no object in
    // the storage that nanobind supplies.
    new (self.p) BotSeat;

    const nb::handle seat = self.h;
    seat.attr("player_id") = fresh.player_id;
    seat.attr("nickname") = "Bot " + std::to_string(player_id);
    seat.attr("partner_id") = fresh.partner_id;
    // Kept as the caller gave it, whether None, "TRUMP" or a suit; read_seat parses it afresh for
    // each play.
    seat.attr("trump_suit") = trump_suit;
    seat.attr("trump_rank") = fresh.trump_rank;
    seat.attr("score") = fresh.score;
    seat.attr("hand") = fresh.hand;
    seat.attr("has_anti_called") = fresh.has_anti_called;
    seat.attr("is_anti_called") = fresh.is_anti_called;
    seat.attr("calling_card_counts") = fresh.calling_card_counts;
    seat.attr("suit_empty_players") = fresh.suit_empty_players;
    seat.attr("trick_history") = fresh.trick_history;
}

// The members that a computer player decides from.
Player read_seat(nb::handle seat) {
    // Read into an owned string, because a string_view would look into a Python object that may be
    // gone once member returns. The string lasts until to_trump is done.
    const Trump trump = to_trump(member<std::optional<std::string>>(seat, "trump_suit"),
                                 member<Rank>(seat, "trump_rank"));
    Player player{
        .player_id = checked_seat(member<PlayerId>(seat, "player_id")),
        .partner_id = member<Team>(seat, "partner_id"),
        .trump_suit = trump.suit,
        .trump_rank = trump.rank,
        .hand = member<Cards>(seat, "hand"),
        .suit_empty_players = member<VoidTable>(seat, "suit_empty_players"),
        .trick_history = member<std::vector<Trick>>(seat, "trick_history"),
    };
    // Conversion proves the types but not, say, that a hand has at most two copies of a card or
    // that a partner's number is 0 to 3.
    checked_cards(player.hand);
    std::ranges::for_each(player.partner_id, checked_seat);
    for (const Team& void_seats : player.suit_empty_players.values) {
        std::ranges::for_each(void_seats, checked_seat);
    }
    for (const Trick& trick : player.trick_history) {
        check_trick(trick, trump);
    }
    return player;
}

Cards play(nb::pointer_and_handle<BotSeat> self, const Trick& trick) {
    const Player seat = read_seat(self.h);
    require(!seat.hand.empty(), "the hand is empty");
    if (!trick.empty()) {
        check_trick(trick, seat.trump());
        // check_trick accepts four plays, but a seat can only add to a trick of one to three.
        require(trick.size() < kSeats, "the trick is complete");
        // A follower answers with as many cards as were led, so a lead of four cannot be put to a
        // hand of three.
        require(seat.hand.size() >= trick.front().cards.size(), "the lead is longer than the hand");
    }
    return RuleBasedBot(seat).play(trick);
}

nb::tuple form_sides(const std::array<nb::object, kSeats>& seats, Card called_card,
                     std::optional<PlayerId> host_player) {
    if (host_player) checked_seat(*host_player);
    std::array<Player, kSeats> players;
    // All four hands are read before any partner_id is written, so a malformed hand leaves every
    // seat as it was. A seat's number here is its place in the list; its own player_id is not
    // read.
    for (PlayerId seat = 0; seat < kSeats; ++seat) {
        players[seat].hand = member<Cards>(seats[seat], "hand");
    }
    const Sides sides = find_partners(players, called_card, host_player);
    for (PlayerId seat = 0; seat < kSeats; ++seat) {
        seats[seat].attr("partner_id") = players[seat].partner_id;
    }
    return nb::make_tuple(seats, sides.defense_team, sides.attack_team);
}

}  // namespace

void bind_seats(nb::module_& module) {
    // dynamic_attr gives each instance the dictionary that create_bot writes to; without it,
    // setting an attribute would fail.
    nb::class_<BotSeat>(module, "RuleBasedBot", nb::dynamic_attr(), nb::is_weak_referenceable(),
                        "A computer player. Finished tricks put in trick_history help it to count.")
        .def("__init__", create_bot, "player_id"_a, "trump_suit"_a.none(), "trump_rank"_a)
        .def("play", play, "trick"_a,
             "The cards that it plays, which stay in its hand; a lead if the trick is empty.");

    module.def("find_partners", form_sides, "seats"_a, "called_card"_a,
               "host_player"_a = nb::none(),
               "(seats, defenders with the host first, attackers); sets each partner_id.");
}

}  // namespace quenvalor::cardrules
