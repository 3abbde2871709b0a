// Anti-calling. A seat that holds both calling cards of a suit or of a joker may take the trump
// over in its turn, with a pair that ranks above the last anti-call: ♦, ♣, ♥, ♠, BJ, RJ from low to
// high. It then takes up the bottom and buries eight cards. The host sits out the first pass and
// the last anti-caller every pass; a second pass follows an anti-call. The person answers with the
// calling buttons within thirty seconds; a computer player anti-calls when the pair would give it
// enough trumps. A pair counts only while both of its cards are in the hand.
#include <algorithm>
#include <array>

#include "game/round.h"
#include "rules/bottom.h"
#include "rules/trump.h"

namespace quenvalor::game {
namespace {

constexpr int kThinkingSeconds = 30;
constexpr Seconds kCountdownStep{1};
// Both limits have to be exceeded: four trumps are enough for a pair of jokers and seven for a
// suit, counted before the bottom is taken up.
constexpr std::size_t kTrumpsForJokers = 3;
constexpr std::size_t kTrumpsForSuit = 6;
constexpr Seconds kAnswerShown{1};
constexpr Seconds kAfterPickup{1};
constexpr Seconds kAfterBurial{1};
constexpr Seconds kBottomShown{1};
constexpr Seconds kWaitForOthers{3};
constexpr Seconds kOutcomeShown{1};
constexpr Seconds kBaguoShown{2};

// The order in which a seat's pairs are listed, not their strength: ♠ comes first here but ranks
// fourth. computer_turn sorts by anti_call_value before it chooses.
constexpr std::array kAntiCallOrder{rules::Suit::Spades,     rules::Suit::Hearts,
                                    rules::Suit::Clubs,      rules::Suit::Diamonds,
                                    rules::Suit::BlackJoker, rules::Suit::RedJoker};

// Bids are compared with a strict `>`, so a pair never outbids its own suit. After an anti-call in
// ♥, worth 3, only ♠, BJ and RJ can follow.
int anti_call_value(rules::Suit suit) {
    switch (suit) {
        case rules::Suit::Diamonds: return 1;
        case rules::Suit::Clubs: return 2;
        case rules::Suit::Hearts: return 3;
        case rules::Suit::Spades: return 4;
        case rules::Suit::BlackJoker: return 5;
        case rules::Suit::RedJoker: return 6;
    }
    return 0;
}

bool holds_pair(const rules::Player& player, rules::Suit suit) {
    return std::ranges::count(player.hand, rules::calling_card(suit, player.trump_rank)) ==
           rules::kCopies;
}

AntiCallOptions pairs_held(const rules::Player& player) {
    AntiCallOptions options;
    std::ranges::copy_if(kAntiCallOrder, std::back_inserter(options),
                         [&](rules::Suit suit) { return holds_pair(player, suit); });
    return options;
}

std::string to_string(const AntiCallOptions& options) {
    std::string text = "[";
    for (const rules::Suit suit : options) {
        // Text longer than the opening bracket means that an entry is already there and a comma is
        // due, as in ['♠', '♥'].
        text += (text.size() > 1 ? ", '" : "'") + std::string(rules::suit_text(suit)) + "'";
    }
    return text + "]";
}

std::string to_string(const AntiCallers& callers) {
    std::string text = "{";
    for (const auto& [player, options] : callers) {
        text += (text.size() > 1 ? ", " : "") + std::to_string(player) + ": " + to_string(options);
    }
    return text + "}";
}

}  // namespace

// Returns false only when a baguo round ends with no anti-call. Otherwise the trump is settled on
// return: unchanged if nobody anti-called, or else the suit of the last anti-call.
bool Round::run_anti_calling() {
    std::string order = "[";
    for (int step = 0; step < rules::kSeats; ++step) {
        order += (step > 0 ? ", " : "") + std::to_string(rules::next_seat(host(), step));
    }
    link_.log(LogLevel::Debug, "Anti player list: " + order + "]");

    AntiCallers& callers = state_.anti_player_able_list;
    // If an anti-call already stands on entry the list is kept as it is, so pairs that were given
    // up do not come back.
    if (!state_.is_anti_called) {
        callers.clear();
        for (int step = 0; step < rules::kSeats; ++step) {
            // The host is listed too, although the first pass skips it, so that its pairs are
            // there for the second.
            const rules::PlayerId player = rules::next_seat(host(), step);
            if (AntiCallOptions options = pairs_held(seat(player)); !options.empty()) {
                callers.emplace_back(player, std::move(options));
            }
        }
    }
    if (!callers.empty()) {
        link_.log(LogLevel::Debug, "Anti player able list for round 1: " + to_string(callers));
        anti_calling(1);
        link_.log(LogLevel::Debug, "After possible anti-calling 1, bottom cards: " +
                                       rules::to_string(state_.bottom_cards));
    }

    if (is_baguo_ && !state_.is_anti_called) {
        // The function runs later, when the round may have moved on, so it carries copies of the
        // host and the card.
        link_.post(kPostDelay, [host = host(), card = called_card()](Table& table) {
            table.show_called_card(host, card, CardStatus::Pair);
        });
        link_.show_message({.notice = Notice::Baguo});
        link_.play_sound(Sound::Lost);
        link_.pause(kBaguoShown);
        return false;
    }

    if (state_.is_anti_called && !callers.empty()) {
        // Cleared so that the flag speaks for the second pass alone while it runs. The suit and
        // value of the first anti-call stay, so a new one still has to outrank them.
        state_.is_anti_called = false;
        link_.log(LogLevel::Debug, "Anti player able list for round 2: " + to_string(callers));
        anti_calling(2);
        link_.log(LogLevel::Debug, "After possible anti-calling 2, bottom cards: " +
                                       rules::to_string(state_.bottom_cards));
        // The first pass's anti-call stands unless the second outbid it.
        state_.is_anti_called = true;
    }

    if (!state_.is_anti_called) {
        link_.show_message({.notice = Notice::NobodyAntiCalled});
        return true;
    }
    // Relies on set_anti_call, which sets the flag and the suit together.
    const rules::Suit trump = *state_.anti_called_trump;
    state_.trump.suit = trump;
    if (state_.called_suit != trump) {
        link_.post(kPostDelay,
                   [trump](Table& table) { table.update_trump_display(std::nullopt, trump); });
    } else {
        // Only the host can hold both copies of the called card.
        state_.is_partner_revealed = true;
        link_.show_message({.notice = Notice::HostPlaysAlone});
        link_.post(kPostDelay, [trump](Table& table) { table.update_trump_display(trump, trump); });
    }
    link_.pause(kOutcomeShown);
    return true;
}

void Round::anti_calling(int pass) {
    // A copy, because the turns erase from the list through drop_option. Its options can therefore
    // be out of date, outbid or with a card buried, which is why both kinds of turn test value and
    // pair again.
    const AntiCallers offers = state_.anti_player_able_list;
    for (const auto& [player, options] : offers) {
        if (pass == 1 && player == host()) continue;
        // Decided as each turn comes up. Say A made the last anti-call and the list runs B, A: if
        // B outbids it in the second pass, A is no longer last and may answer. If the list runs A,
        // B, then A is skipped and has no further turn.
        if (player == state_.last_anti_called_player) continue;
        human_.set_current_player(player);
        if (player == kHuman) {
            human_turn(options);
        } else {
            computer_turn(player, options);
        }
    }
}

void Round::human_turn(const AntiCallOptions& options) {
    AntiCallOptions allowed;
    // With the last anti-call worth 3, held pairs of ♥ and ♠ leave only ♠ to offer.
    std::ranges::copy_if(options, std::back_inserter(allowed), [&](rules::Suit suit) {
        return anti_call_value(suit) > state_.anti_called_trump_value &&
               holds_pair(seat(kHuman), suit);
    });
    // With nothing to offer there is no countdown, and the options stay in the list; a person who
    // lets the time run out loses them.
    if (allowed.empty()) return;

    for (const rules::Suit suit : allowed) {
        link_.post(kPostDelay, [suit](Table& table) { table.enable_calling_button(suit, true); });
    }
    human_.offer_anti_call(allowed);
    for (int left = kThinkingSeconds; left > 0; --left) {
        link_.show_message({.notice = Notice::AskAntiCall, .number = left});
        const bool is_last_second = left == 1;
        if (const auto suit = await(kCountdownStep, [&](bool is_last) {
                // The last-poll flag is passed on only while `left` is 1, so the end of an earlier
                // one-second step is not taken for the end of the thirty.
                return human_.take_anti_call(is_last && is_last_second);
            })) {
            human_anti_call(*suit);
            return;
        }
    }
    // Covers every option, of which the buttons enabled above are a part. The list is captured by
    // copy, since this function may have returned by the time it is read.
    link_.post(kPostDelay, [options](Table& table) {
        for (const rules::Suit suit : options) {
            table.enable_calling_button(suit, false);
        }
    });
    // Silence gives up every pair, so the second pass will not ask the person again.
    drop_option(kHuman, std::nullopt);
}

void Round::human_anti_call(rules::Suit suit) {
    // Has to come first: it sets the trump suit by which the hand is arranged when the bottom is
    // taken up.
    set_anti_call(kHuman, suit);
    rules::Player& human = seat(kHuman);
    post_bottom(BottomDisplay::Hidden);
    human.hand = rules::pickup_bottom(human.hand, state_.bottom_cards, state_.trump);
    link_.play_sound(Sound::PlayCard);
    link_.post(kPostDelay, [](Table& table) {
        table.animate_pickup_bottom(kHuman, 2 * DEAL_WAIT_TIME, Easing::InBack);
    });
    show_human_hand();
    link_.pause(kAfterPickup);

    link_.show_message({.notice = Notice::BuryNow});
    link_.enable_button(Button::Assign, true);
    human_.offer_burial(called_card());
    // Until the burial arrives, bottom_cards still lists the cards that the hand has just taken
    // in. It is then replaced by the chosen ones, and only after that are these removed from the
    // hand.
    state_.bottom_cards = wait_for_burial();
    rules::remove_cards(human.hand, state_.bottom_cards);
    link_.play_sound(Sound::PlayCard);
    link_.post(kPostDelay, [](Table& table) { table.animate_assign_bottom(kHuman); });
    link_.pause(kAfterBurial);
    post_bottom(BottomDisplay::FaceDown);
    show_human_hand();
    link_.pause(kBottomShown);
    // Nothing outranks RJ, so there is no one to wait for after it.
    if (suit != rules::Suit::RedJoker) {
        link_.show_message({.notice = Notice::WaitForAntiCalls});
        link_.pause(kWaitForOthers);
    }
    // Only the suit just used is dropped. Other pairs remain for the second pass, in case another
    // seat outbids this one.
    drop_option(kHuman, suit);
}

void Round::computer_turn(rules::PlayerId player, const AntiCallOptions& options) {
    AntiCallOptions walk = options;
    // Weakest first, so the cheapest pair that will do is used and stronger ones are kept for
    // later. Listed as ♠, ♥, RJ, worth 4, 3 and 6, the walk becomes ♥, ♠, RJ.
    std::ranges::stable_sort(walk, {}, anti_call_value);
    link_.log(LogLevel::Debug,
              "Player " + std::to_string(player) + " has anti suits: " + to_string(walk));
    const rules::Player& computer = seat(player);
    for (const rules::Suit suit : walk) {
        // An outbid pair or a broken one can be dropped for good, as the value to beat only rises.
        // The loop walks its own copy, so the erasing does not disturb it.
        if (anti_call_value(suit) <= state_.anti_called_trump_value ||
            !holds_pair(computer, suit)) {
            drop_option(player, suit);
            continue;
        }
        // Counts the trumps as they would be under this suit, while the real trump stays untouched
        // until the seat commits.
        const rules::Trump potential{.suit = suit, .rank = state_.trump.rank};
        const rules::Cards trumps =
            rules::get_cards_of_suit(computer.hand, rules::EffectiveSuit::Trumps, potential);
        link_.log(LogLevel::Debug, "Player " + std::to_string(player) +
                                       " potential trump cards: " + rules::to_string(trumps));
        // With six trumps under ♠ the seat moves on to its next pair; with seven it anti-calls.
        // Only one anti-call is made in a turn.
        if (trumps.size() > (rules::is_joker(suit) ? kTrumpsForJokers : kTrumpsForSuit)) {
            computer_anti_call(player, suit);
            drop_option(player, suit);
            return;
        }
    }
    // Passing up the turn gives up every pair.
    drop_option(player, std::nullopt);
}

void Round::computer_anti_call(rules::PlayerId player, rules::Suit suit) {
    // Comes before the pickup and the burial, which both work from state_.trump and so have to see
    // the new suit.
    set_anti_call(player, suit);
    link_.show_message({.notice = Notice::SeatAntiCalled, .seat = player, .suit = suit});
    const rules::Card card = rules::calling_card(suit, state_.trump.rank);
    link_.log(LogLevel::Info,
              "Player " + std::to_string(player) + " anti-called: " + rules::to_string(card));
    link_.play_sound(Sound::AntiCall);
    link_.post(kPostDelay, [player, card](Table& table) {
        table.show_called_card(player, card, CardStatus::Pair);
    });
    link_.pause(kAnswerShown);

    rules::Player& computer = seat(player);
    post_bottom(BottomDisplay::Hidden);
    computer.hand = rules::pickup_bottom(computer.hand, state_.bottom_cards, state_.trump);
    link_.play_sound(Sound::PlayCard);
    link_.post(kPostDelay, [player](Table& table) {
        table.animate_pickup_bottom(player, 2 * DEAL_WAIT_TIME, Easing::InBack);
    });
    link_.pause(kAfterPickup);

    // The cards to bury are chosen from the hand with the bottom already in it, so cards just
    // picked up may go straight back.
    rules::Burial burial = rules::discard_bottom(computer.hand, state_.trump);
    computer.hand = std::move(burial.hand);
    state_.bottom_cards = std::move(burial.bottom);
    link_.play_sound(Sound::PlayCard);
    link_.post(kPostDelay, [player](Table& table) { table.animate_assign_bottom(player); });
    link_.pause(kAfterBurial);
    post_bottom(BottomDisplay::FaceDown);
    link_.pause(kBottomShown);
    if (suit != rules::Suit::RedJoker) {
        link_.show_message({.notice = Notice::WaitForAntiCalls});
        link_.pause(kWaitForOthers);
    }
}

// The fields change together because each is read elsewhere: the player to skip its next turn, the
// value to judge later bids, the suit and the flag to settle the outcome. Both callers have
// checked that the suit outranks the last one; it is not tested here.
void Round::set_anti_call(rules::PlayerId player, rules::Suit suit) {
    state_.is_anti_called = true;
    state_.last_anti_called_player = player;
    state_.anti_called_trump = suit;
    state_.anti_called_trump_value = anti_call_value(suit);
    state_.trump.suit = suit;
}

// Without a suit the seat gives up all its options.
void Round::drop_option(rules::PlayerId player, std::optional<rules::Suit> suit) {
    AntiCallers& callers = state_.anti_player_able_list;
    const auto entry = std::ranges::find(callers, player, &AntiCallers::value_type::first);
    // A seat may already be gone: computer_turn drops pairs one by one and then gives up the rest,
    // by which time the entry may have been erased.
    if (entry == callers.end()) return;
    if (suit) std::erase(entry->second, *suit);
    // A seat without options is removed, so that an empty list means that nobody has a pair left
    // and run_anti_calling can skip the pass. From ♥ and ♠, dropping ♥ leaves ♠; dropping ♠ as
    // well removes the seat.
    if (!suit || entry->second.empty()) callers.erase(entry);
}

}  // namespace quenvalor::game
