// The table's operations as Python sees them, as static methods of `GameScreen`: cards are
// (rank, suit) tuples and tricks lists of (player_id, cards) tuples. Every one works on the one
// table, and all but the replay belong to the UI thread.

#include <algorithm>
#include <optional>

#include <nanobind/stl/array.h>

#include "app/shell.h"
#include "app/table/hand_order.h"
#include "app/table/screen.h"
#include "bridge/classes.h"
#include "cardrules/casters.h"
#include "rules/trump.h"

namespace quenvalor::app {
namespace {

using bridge::Import;
using bridge::Seconds;
using rules::Card;
using rules::Cards;
using rules::PlayerId;
using rules::Suit;
using rules::Trick;

// The delay before a posted drawing of the replay runs. It is far shorter than the step, so a play
// has time to appear before the next is posted.
constexpr Seconds kReplayPost = 0.1s;
constexpr Seconds kReplayStep = 1s;

TableView& table() {
    return shell().table;
}

// The lead rank is part of the trump even while no suit is known.
rules::Trump trump_of(std::optional<Suit> suit) {
    return {suit, rules::LEAD_RANK};
}

// The seat's play in the trick, sorted from the lowest card, or nothing.
std::optional<Cards> play_of(const Trick& trick, PlayerId seat, std::optional<Suit> trump_suit) {
    const auto play = std::ranges::find(trick, seat, &rules::Play::player_id);
    // A seat without a play and a seat with an empty one give the same answer, and in both cases
    // the callers leave its box as it is.
    if (play == trick.end() || play->cards.empty()) return std::nullopt;
    // The copy is sorted, not the trick, so the history keeps its cards in the order in which they
    // came.
    Cards cards = play->cards;
    std::stable_sort(cards.begin(), cards.end(), [&](Card a, Card b) {
        return rules::card_sort_key(a, trump_of(trump_suit)) <
               rules::card_sort_key(b, trump_of(trump_suit));
    });
    return cards;
}

void update_hand_display(Cards hand, std::optional<Suit> trump_suit) {
    // The hand came by value, so the new order stays in this copy.
    sort_trump_rank_in_hand(hand, rules::LEAD_RANK, trump_suit);
    table().update_hand_display(hand);
}

void update_bottom_display(int show_bottom, const Cards& cards) {
    // Any other mode changes nothing.
    if (show_bottom < 0 || show_bottom > 2) return;
    // Mode 0 is in range but draws nothing either, so just 1 and 2 reach the cast below. It is
    // also the default, which makes a call without arguments do nothing.
    if (show_bottom == 0) return;
    table().update_bottom_display(static_cast<game::BottomDisplay>(show_bottom), cards);
}

void update_trick_display(const Trick& trick, PlayerId seat, std::optional<Card> called_card,
                          std::optional<int> card_status, std::optional<Suit> trump_suit) {
    // A called card takes the place of the trick: the seat shows that card, or no cards when the
    // status is missing or outside 0 to 2, and the trick is not looked at.
    if (called_card) {
        if (card_status && *card_status >= 0 && *card_status <= 2) {
            table().show_called_card(seat, *called_card,
                                     static_cast<game::CardStatus>(*card_status));
        } else {
            table().update_trick_display(seat, {});
        }
        return;
    }
    if (const auto cards = play_of(trick, seat, trump_suit)) {
        table().update_trick_display(seat, *cards);
    }
}

void draw_play(const Trick& trick, PlayerId seat, std::optional<Suit> trump_suit) {
    if (const auto cards = play_of(trick, seat, trump_suit)) {
        table().update_trick_display(seat, *cards);
    }
}

void clear_tricks() {
    table().clear_trick_display();
}

void show_notice(game::Notice notice) {
    table().show_message({.notice = notice});
}

// On the caller's thread, one second for each play shown; the drawing is posted to the UI thread.
// A stop ends it before the next finished play.
void replay_tricks(const std::vector<Trick>& trick_history,
                   const std::optional<Trick>& trick_in_progress, std::optional<Suit> trump_suit) {
    // With nothing to show there are no notices and no clearing. An empty trick in progress does
    // count as present, and then both notices appear.
    if (trick_history.empty() && !trick_in_progress) return;
    bridge::Threads& threads = shell().threads;
    bridge::post(kReplayPost, clear_tricks);
    bridge::post(0s, show_notice, game::Notice::ReplayStarted);
    for (const Trick& trick : trick_history) {
        for (const rules::Play& play : trick) {
            // The stop is checked here rather than through the result of pause(), which is
            // dropped. A replay that ends here clears the table and skips the closing notice.
            if (threads.is_stopping()) {
                bridge::post(kReplayPost, clear_tricks);
                return;
            }
            bridge::post(kReplayPost, draw_play, trick, play.player_id, trump_suit);
            (void)threads.pause(kReplayStep);
        }
        // Unless a stop cut the wait short, the last play has had its full second by now, so the
        // finished trick can go.
        bridge::post(kReplayPost, clear_tricks);
    }
    if (trick_in_progress) {
        for (const rules::Play& play : *trick_in_progress) {
            // A stop only shortens the wait: the trick in progress is always drawn whole.
            bridge::post(kReplayPost, draw_play, *trick_in_progress, play.player_id, trump_suit);
            (void)threads.pause(kReplayStep);
        }
    }
    // No clearing follows the trick in progress, so its cards stay on the table.
    bridge::post(0s, show_notice, game::Notice::ReplayComplete);
}

// Registers one function on the class under a name. The extras name its parameters and their
// defaults in order; nanobind wants one for each parameter or none at all.
template <typename F, typename... Extra>
void add(bridge::Class& game_screen, const char* name, F function, const Extra&... extra) {
    // staticmethod keeps Python from handing over an instance as the first argument, so the class
    // and an instance are called alike.
    const Import staticmethod{"builtins", "staticmethod"};
    game_screen.property(name, staticmethod(nb::cpp_function(function, nb::name(name), extra...)));
}

}  // namespace

// Runs while the class is still being put together: define_table_classes calls it before define().
void add_table_operations(bridge::Class& game_screen) {
    const auto none = nb::none();
    add(game_screen, "update_ui", [] { table().update_ui(); });
    add(
        game_screen, "update_player_local_display",
        [](PlayerId seat) { table().update_player_local_display(seat); }, "player_id"_a);
    add(game_screen, "update_hand_display", update_hand_display, "hand"_a, "trump_suit"_a = none);
    add(
        game_screen, "update_selection",
        [](const game::Selection& places) { table().update_selection(places); },
        "selected_cards"_a);
    add(game_screen, "update_bottom_display", update_bottom_display, "show_bottom"_a = 0,
        "cards"_a = Cards{});
    add(game_screen, "update_trick_display", update_trick_display, "trick"_a, "player_id"_a,
        "called_card"_a = none, "card_status"_a = none, "trump_suit"_a = none);
    add(game_screen, "clear_trick_display", clear_tricks);
    add(game_screen, "clear_host_label", [] { table().clear_host_label(); });
    add(
        game_screen, "update_host_label",
        [](PlayerId host_player) {
            table().mark_seat(host_player, game::SeatMark::Host);
            table().enable_button(game::Button::Assign, false);
            table().show_message({});
        },
        "host_player"_a);
    add(
        game_screen, "update_player_score",
        [](const game::SeatScores& scores, std::optional<PlayerId> host_player, bool clear_score) {
            // A missing host is passed on as -1, which matches none of the seats 0 to 3.
            table().update_player_score(scores, host_player.value_or(-1), clear_score);
        },
        "scores"_a, "host_player"_a = none, "clear_score"_a = false);
    add(
        game_screen, "update_score_display",
        [](game::Score total) { table().update_score_display(total); }, "total_attack_score"_a);
    add(
        game_screen, "update_trump_display",
        [](std::optional<Suit> called, std::optional<Suit> trump) {
            table().update_trump_display(called, trump);
        },
        "called_suit"_a = none, "trump_suit"_a = none);
    add(
        game_screen, "animate_pickup_bottom",
        [](PlayerId seat, double duration, std::string_view t_mode) {
            // Any word but "linear", a misspelt one included, gives the in-back easing.
            table().animate_pickup_bottom(
                seat, game::Seconds(duration),
                t_mode == "linear" ? game::Easing::Linear : game::Easing::InBack);
        },
        "player_id"_a, "duration"_a = 2 * game::DEAL_WAIT_TIME.count(), "t_mode"_a = "in_back");
    add(
        game_screen, "animate_assign_bottom",
        [](PlayerId seat) { table().animate_assign_bottom(seat); }, "player_id"_a);
    // This blocks its caller through the pauses, so it belongs on a worker thread; on the UI
    // thread the posted drawings could not run until it ended.
    add(game_screen, "replay_tricks", replay_tricks, "trick_history"_a,
        "trick_in_progress"_a = none, "trump_suit"_a = none);
}

}  // namespace quenvalor::app
