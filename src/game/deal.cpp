// The deal: 25 cards to each seat, one at a time, while the trump may be called. The person calls
// with a seven that the hand holds alone; a computer player calls from the sixth round of the deal
// on, with a lone seven of a suit of which it holds more than five cards. Once someone has called,
// the rest is dealt at once. If nobody calls, the first lone seven in seat order makes the host,
// and without one the round cannot be played.
#include <algorithm>

#include "game/round.h"
#include "rules/trump.h"

namespace quenvalor::game {
namespace {

// Rounds are counted from zero, so 5 is the sixth.
constexpr int kFirstCallingRound = 5;
constexpr int kSuitCardsToCall = 5;
constexpr Seconds kFlightDelay{0.02};
constexpr Seconds kCalledCardShown{1};
constexpr Seconds kBeforeQuickDeal{1};

int sevens(const rules::Player& player, rules::Suit suit) {
    return static_cast<int>(std::ranges::count(player.hand, rules::calling_card(suit)));
}

// The calling cards are counted from the hand, so a seven that leaves it no longer counts.
std::optional<rules::Suit> lone_seven(const rules::Player& player, int more_than_cards = -1) {
    // The first suit in the order of `SUITS` wins when several qualify. The seven itself counts
    // towards `cards`, so with a limit of 5 a seven and five others qualify, but a seven and four
    // others do not. The default of -1 lets any length pass.
    for (const rules::Suit suit : rules::SUITS) {
        const auto cards = std::ranges::count(player.hand, suit, &rules::Card::suit);
        if (sevens(player, suit) == 1 && cards > more_than_cards) return suit;
    }
    return {};
}

}  // namespace

bool Round::deal_and_call() {
    link_.log(LogLevel::Info, "------------ Dealing cards ------------");
    link_.play_sound(Sound::DealCards);
    const bool is_dealt = deal_cards();
    link_.log(LogLevel::Debug, "Bottom cards after dealing: " + rules::to_string(bottom_));
    link_.enable_button(Button::Reselect, true);
    link_.post({}, [](Table& table) { table.stop_sound(Sound::DealCards); });
    link_.log(LogLevel::Info, "------------ Cards dealt ------------");
    // Without a host the round ends here, and `saved_hands` is left untouched.
    if (!is_dealt) return false;

    for (rules::PlayerId player = 0; player < rules::kSeats; ++player) {
        state_.saved_hands.at(player) = seat(player).hand;
    }
    return true;
}

bool Round::deal_cards() {
    // The deck is dealt in seat order: with four seats, round 2 for player 1 takes index 2 * 4 + 1
    // = 9.
    const auto card_at = [&](int round, rules::PlayerId player) {
        return deck_.at(static_cast<std::size_t>(round) * rules::kSeats +
                        static_cast<std::size_t>(player));
    };
    // The hand shown is sorted by the trump rank alone throughout the deal, even after a call has
    // set the suit.
    const rules::Trump no_trump{.suit = std::nullopt, .rank = state_.trump.rank};
    int called_round = 0;
    for (int round = 0; round < static_cast<int>(rules::kHandSize); ++round) {
        for (rules::PlayerId player = 0; player < rules::kSeats; ++player) {
            // The flight takes half a deal step and a full step follows the card, so each card
            // takes one and a half steps. The pace is asked for again each time, so a change takes
            // effect during the deal.
            const Seconds flight = DEAL_WAIT_TIME * human_.deal_pace() / 2;
            link_.post(kFlightDelay, [=](Table& table) {
                table.animate_pickup_bottom(player, flight, Easing::Linear);
            });
            link_.pause(flight);
            // The card joins the hand only after the pause for its flight.
            const rules::Card card = card_at(round, player);
            give_card(player, card);
            if (player == kHuman) {
                if (!human_.call()) offer_calling_buttons(card);
                rules::sort_cards(seat(kHuman).hand, no_trump);
                show_human_hand();
            } else if (!human_.call() && round >= kFirstCallingRound) {
                // The person calls from the UI thread, so a call may arrive after the test above.
                // Only the player whose `claim_call` succeeds is announced.
                if (const auto suit = lone_seven(seat(player), kSuitCardsToCall);
                    suit && human_.claim_call({.host_player = player, .called_suit = *suit})) {
                    called_round = round;
                    computer_call(player);
                }
            }
            link_.pause(DEAL_WAIT_TIME * human_.deal_pace());
        }

        // Looking for a call only after the inner loop means that every seat has had its card of
        // this round, so the quick deal starts from equal hands.
        const std::optional<Call> call = human_.call();
        if (!call) continue;
        take_call(*call);
        if (round == called_round) {
            link_.post(kPostDelay, [host = host(), card = called_card()](Table& table) {
                table.show_called_card(host, card, CardStatus::FaceDown);
            });
            link_.pause(kCalledCardShown);
        }
        link_.pause(kBeforeQuickDeal);
        // This picks up at the next round: a call in round 7 leaves rounds 8 to 24, which is 17 *
        // 4 = 68 cards.
        for (int rest = round + 1; rest < static_cast<int>(rules::kHandSize); ++rest) {
            for (rules::PlayerId player = 0; player < rules::kSeats; ++player) {
                give_card(player, card_at(rest, player));
            }
        }
        link_.show_message({.notice = Notice::RestDealt});
        rules::sort_cards(seat(kHuman).hand, no_trump);
        show_human_hand();
        break;
    }
    human_.end_call();
    // The call is read again after `end_call`, since the person may have called after the loop
    // last looked. After a quick deal this stores the same call a second time, which changes
    // nothing.
    if (const std::optional<Call> call = human_.call()) {
        take_call(*call);
    } else if (!assign_host()) {
        return false;
    }
    // The 25 rounds use up the first 100 cards, and the bottom is the last eight of the deck. It
    // is filled only once there is a host.
    bottom_.assign(deck_.end() - rules::kBottomSize, deck_.end());
    return true;
}

void Round::give_card(rules::PlayerId player, rules::Card card) {
    seat(player).hand.push_back(card);
}

void Round::offer_calling_buttons(rules::Card dealt) {
    CallingButtons buttons{};
    for (const rules::Suit suit : rules::SUITS) {
        // Exactly one seven enables a suit: the first copy turns its button on and the second
        // turns it off again.
        buttons[suit] = sevens(seat(kHuman), suit) == 1;
    }
    // The full set of buttons is offered after each card, while the table is changed only when the
    // card dealt is a seven.
    human_.offer_call(buttons);
    // A second seven of the suit is kept for anti-calling.
    if (dealt.rank != state_.trump.rank || rules::is_joker(dealt)) return;
    const bool is_enabled = buttons[dealt.suit];
    link_.post(kPostDelay, [this, suit = dealt.suit, is_enabled](Table& table) {
        // The post runs later on the UI thread, when calling may already be over, so this is
        // tested at that moment and not when posting.
        if (human_.is_call_open()) table.enable_calling_button(suit, is_enabled);
    });
}

void Round::computer_call(rules::PlayerId player) {
    // A call must already have been claimed, because the result of `call()` is dereferenced
    // without a test.
    const rules::Suit suit = human_.call()->called_suit;
    link_.post(kPostDelay, [player](Table& table) { table.mark_seat(player, SeatMark::Host); });
    link_.show_message({.notice = Notice::SeatCalled, .seat = player});
    link_.log(LogLevel::Info, "Player " + std::to_string(player) +
                                  " called the card: " + std::string(rules::suit_text(suit)));
    link_.post(kPostDelay, disable_calling_buttons);
    link_.play_sound(Sound::Call);
}

bool Round::assign_host() {
    for (rules::PlayerId player = 0; player < rules::kSeats; ++player) {
        // No minimum length is passed, so a lone seven is enough here even in a suit too short for
        // a computer player to call during the deal.
        const std::optional<rules::Suit> suit = lone_seven(seat(player));
        // A seat whose claim fails is passed over like one without a lone seven.
        if (!suit || !human_.claim_call({.host_player = player, .called_suit = *suit})) continue;
        take_call(*human_.call());
        link_.post(kPostDelay, [player](Table& table) { table.mark_seat(player, SeatMark::Host); });
        if (player == kHuman) {
            link_.show_message({.notice = Notice::YouAreAssigned});
            link_.post(kPostDelay,
                       [suit](Table& table) { table.update_trump_display(suit, std::nullopt); });
        } else {
            link_.show_message({.notice = Notice::SeatAssigned, .seat = player});
        }
        link_.log(LogLevel::Info,
                  "Player " + std::to_string(player) +
                      " is assigned to call the card: " + std::string(rules::suit_text(*suit)));
        link_.post(kPostDelay, [player, card = called_card()](Table& table) {
            table.show_called_card(player, card, CardStatus::FaceDown);
        });
        link_.pause(kCalledCardShown);
        link_.post(kPostDelay, disable_calling_buttons);
        return true;
    }
    link_.show_message({.notice = Notice::NobodyCalled});
    link_.log(LogLevel::Info, "No one has called, stopping the game.");
    return false;
}

void Round::take_call(const Call& call) {
    state_.is_called = true;
    state_.host_player = call.host_player;
    state_.called_suit = call.called_suit;
    // The called suit becomes the trump suit, while the trump rank stays as it was.
    state_.trump.suit = call.called_suit;
}

}  // namespace quenvalor::game
