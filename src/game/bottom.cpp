// The bottom exchange: the host takes up the eight cards left over from the deal and buries eight
// in their place. A host who then holds both copies of the called card and buries one gives the
// round up unless somebody anti-calls: a computer host does so only when it is weak in trumps.
#include "rules/bottom.h"

#include <algorithm>

#include "game/checks.h"
#include "game/round.h"

namespace quenvalor::game {
namespace {

constexpr std::size_t kTrumpsToKeepBoth = 15;
constexpr Seconds kPickupFlight = 2 * DEAL_WAIT_TIME;
constexpr Seconds kAfterPickup{1};
constexpr Seconds kBuriedShown{0.5};
constexpr Seconds kBeforeAntiCalls{2};
// A burial has no time limit, and Assign ends the wait; this is only how often it looks again, on
// the clock whatever the time scale.
constexpr Seconds kBurialSlice{1};

}  // namespace

void Round::exchange_bottom() {
    const rules::PlayerId host_player = host();
    rules::Player& host_seat = seat(host_player);
    state_.bottom_cards = bottom_;
    human_.set_current_player(host_player);
    post_bottom(BottomDisplay::Hidden);
    host_seat.hand = rules::pickup_bottom(host_seat.hand, bottom_, state_.trump);
    link_.play_sound(Sound::PlayCard);
    link_.post(kPostDelay, [host_player](Table& table) {
        table.animate_pickup_bottom(host_player, kPickupFlight, Easing::InBack);
    });
    link_.pause(kAfterPickup);

    is_baguo_ = check_baguo(host_seat.hand, called_card());
    state_.bottom_cards = host_player == kHuman ? bury_by_human() : bury_by_computer(host_seat);

    link_.play_sound(Sound::PlayCard);
    link_.post(kPostDelay,
               [host_player](Table& table) { table.animate_assign_bottom(host_player); });
    post_bottom(BottomDisplay::FaceDown);
    link_.pause(kBuriedShown);
    link_.show_message({.notice = Notice::WaitForAntiCalls});
    link_.pause(kBeforeAntiCalls);
}

rules::Cards Round::bury_by_human() {
    show_human_hand();
    link_.enable_button(Button::Assign, true);
    human_.offer_burial(called_card());
    link_.show_message({.notice = Notice::CardsSelected, .number = 0});
    const rules::Cards buried = wait_for_burial();
    // The person may not bury both copies, so keeping one gives the round up.
    if (std::ranges::count(buried, called_card()) == 0) is_baguo_ = false;
    rules::remove_cards(seat(kHuman).hand, buried);
    show_human_hand();
    return buried;
}

rules::Cards Round::bury_by_computer(rules::Player& host_seat) {
    if (is_baguo_) {
        rules::Cards possible_trump_cards;
        std::ranges::copy_if(host_seat.hand, std::back_inserter(possible_trump_cards),
                             [&](rules::Card card) {
                                 return rules::is_joker(card) || card.rank == state_.trump.rank ||
                                        card.suit == state_.called_suit;
                             });
        link_.log(LogLevel::Debug, "Possible trump cards for player " +
                                       std::to_string(host_seat.player_id) + ": " +
                                       rules::to_string(possible_trump_cards));
        if (possible_trump_cards.size() >= kTrumpsToKeepBoth) is_baguo_ = false;
    }
    const std::optional<rules::Card> given_up =
        is_baguo_ ? std::optional(called_card()) : std::nullopt;
    rules::Burial burial = rules::discard_bottom(host_seat.hand, state_.trump, given_up);
    host_seat.hand = std::move(burial.hand);
    return burial.bottom;
}

rules::Cards Round::wait_for_burial() {
    while (true) {
        if (std::optional<rules::Cards> buried = human_.take_burial()) return *buried;
        link_.wait_until(link_.now() + kBurialSlice);
    }
}

}  // namespace quenvalor::game
