/*
 * Deals and plays whole rounds with the rules alone, without table or clock. deal_round yields a
 * Deal with the bottom buried and the sides fixed, and play_out asks a Strategy for each play
 * until the hands are empty. Between plays it keeps the hand, trick_history and suit_empty_players
 * of the seats up to date, since a Strategy is given nothing but its Player and the trick. Leads
 * pass through allowed_lead, but follows are taken as they come, so a Strategy must follow legally
 * itself.
 */
#include "self_play.h"

#include <algorithm>
#include <tuple>

#include "rules/bot.h"
#include "rules/bottom.h"
#include "rules/choice.h"
#include "rules/lead.h"
#include "rules/pattern.h"

namespace quenvalor::rules {
namespace {

// A flush that fails is replaced by its beaten component.
Cards allowed_lead(const Deal& deal, PlayerId leader, Cards lead) {
    const Trump trump = deal.seats[leader].trump();
    // Only a flush depends on what the other seats hold, so any other lead passes unchanged.
    if (detect_pattern(lead, trump) != Pattern::Flush) return lead;
    std::array<Cards, kSeats> hands;
    std::ranges::transform(deal.seats, hands.begin(), &Player::hand);
    return is_valid_flush_lead(lead, leader, hands, trump).candidate;
}

// Looks at the newest play of the trick. A seat that follows 3♠ 3♠ with A♠ K♥ has no spade left,
// and every seat's Player is told so, once per suit. Leads in trumps are not tracked, because they
// have no plain suit to file the void under.
void note_void(Deal& deal, const Trick& trick) {
    const Trump trump = deal.seats.front().trump();
    const EffectiveSuit led = get_card_suit(trick.front().cards.front(), trump);
    const auto suit = plain_suit(led);
    if (!suit || common_suit(trick.back().cards, trump) == led) return;
    for (Player& seat : deal.seats) {
        Team& known = seat.suit_empty_players[*suit];
        if (std::ranges::count(known, trick.back().player_id) == 0) {
            known.push_back(trick.back().player_id);
        }
    }
}

// The hand in the order in which a beginner parts with its cards: the lowest first, trumps last,
// or when feeding, the most points first.
Cards lowest_first(const Player& seat, bool feeding) {
    const Trump trump = seat.trump();
    Cards hand = seat.hand;
    std::ranges::stable_sort(hand, {}, [&](Card card) {
        // The tuple is compared from left to right. When feeding, a card worth 10 counts as -10
        // and comes before one worth 5, at -5, and one worth nothing, at 0; otherwise the first
        // place is 0 for all cards and trumps go last.
        return std::tuple(feeding ? -points(card) : 0, is_trump(card, trump), level(card, trump));
    });
    return hand;
}

}  // namespace

Deal deal_round(unsigned seed, std::optional<Suit> trump_suit, const Burier& bury) {
    Cards deck = create_deck();
    std::ranges::shuffle(deck, std::mt19937(seed));
    const auto called = std::ranges::find(deck, LEAD_RANK, &Card::rank);
    // Seats are dealt in turn, so the index gives the seat: a first seven at index 14 makes seat 2
    // the host. A trump named by the caller does not change the host.
    const PlayerId host = (called - deck.begin()) % kSeats;

    Deal deal;
    for (std::size_t dealt = 0; dealt < kHandSize * kSeats; ++dealt) {
        deal.seats[dealt % kSeats].hand.push_back(deck[dealt]);
    }
    for (PlayerId seat = 0; seat < kSeats; ++seat) {
        deal.seats[seat].player_id = seat;
        deal.seats[seat].trump_suit = trump_suit.value_or(called->suit);
    }

    Player& seat = deal.seats[host];
    const Cards taken = pickup_bottom(seat.hand, CardSpan(deck).last(kBottomSize), seat.trump());
    const Burial burial = bury ? bury(taken, seat.trump()) : discard_bottom(taken, seat.trump());
    seat.hand = burial.hand;
    deal.bottom = burial.bottom;
    // The sides are found after the burial, because the host may have buried its copy of the
    // called card.
    deal.sides = find_partners(deal.seats, *called, host);
    return deal;
}

// The deal is taken by value and used up here, so a caller can play the same deal again with other
// strategies.
Outcome play_out(Deal deal, const Strategy& defenders, const Strategy& attackers) {
    const auto attacks = [&](PlayerId seat) {
        return std::ranges::count(deal.sides.attack_team, seat) > 0;
    };
    Outcome outcome;
    PlayerId leader = deal.sides.defense_team.front();
    while (!deal.seats[leader].hand.empty()) {
        Trick trick;
        trick.reserve(kSeats);
        for (int turn = 0; turn < kSeats; ++turn) {
            Player& seat = deal.seats[next_seat(leader, turn)];
            Cards cards = (attacks(seat.player_id) ? attackers : defenders)(seat, trick);
            if (trick.empty()) cards = allowed_lead(deal, leader, std::move(cards));
            // The cards must leave the hand before the next line moves them into the trick.
            remove_cards(seat.hand, cards);
            trick.push_back({seat.player_id, std::move(cards)});
            note_void(deal, trick);
        }
        leader = get_winner(trick, deal.seats[leader].trump());
        if (attacks(leader)) outcome.attack_score += calculate_score(trick);
        for (Player& seat : deal.seats) {
            seat.trick_history.push_back(trick);
        }
    }
    // Every seat was given the same tricks, so the history of any one of them will do.
    outcome.tricks = std::move(deal.seats[leader].trick_history);
    if (attacks(leader)) {
        const std::size_t doublings = outcome.tricks.back().front().cards.size();
        // The points are widened to 64 bits before the shift. A bottom worth 20 under a last lead
        // of two cards gives 20 << 2 = 80.
        outcome.attack_score += std::int64_t{points(deal.bottom)} << doublings;
    }
    return outcome;
}

Cards computer_play(const Player& seat, const Trick& trick) {
    // The bot is built anew for each play, so the Player is what carries the round from trick to
    // trick.
    return RuleBasedBot(seat).play(trick);
}

Strategy random_player(unsigned seed) {
    // The generator lives in the closure and moves on with each call. A copy of the Strategy
    // copies its state too, and both then draw the same numbers.
    return [random = std::mt19937(seed)](const Player& seat, const Trick& trick) mutable {
        constexpr double kFlushChance = 0.2;
        const Trump trump = seat.trump();
        Cards hand = seat.hand;
        std::ranges::shuffle(hand, random);
        if (!trick.empty()) return preferred_follow(hand, trick.front().cards, trump);

        // The suit is that of a random card, so longer suits are led more often. At least that
        // card is in it, which keeps the modulo below from dividing by zero.
        Cards suited = get_cards_of_suit(hand, get_card_suit(hand.front(), trump), trump);
        if (std::bernoulli_distribution(kFlushChance)(random)) {
            // Five cards of the suit are cut to between one and five. They may form a flush that
            // fails, which play_out then reduces through allowed_lead.
            suited.resize(1 + random() % suited.size());
            return suited;
        }
        const std::vector<Component> choices = components(suited, trump);
        return choices[random() % choices.size()];
    };
}

Burial casual_burial(CardSpan hand, Trump trump) {
    Burial burial{.hand = pickup_bottom(hand, {}, trump), .bottom = {}};
    Cards spare = burial.hand;
    std::erase_if(spare, [&](Card card) { return is_trump(card, trump); });
    std::ranges::stable_sort(spare, {}, [&](Card card) { return level(card, trump); });
    spare.resize(kBottomSize);
    burial.bottom = spare;
    remove_cards(burial.hand, spare);
    return burial;
}

Cards casual_play(const Player& seat, const Trick& trick) {
    const Trump trump = seat.trump();
    if (trick.empty()) {
        const Cards hand = lowest_first(seat, false);
        for (const Card card : hand) {
            if (card.rank == Rank::Ace && !is_trump(card, trump)) return {card};
        }
        const Cards pairs = get_pairs(hand, trump);
        if (!pairs.empty()) return {pairs.back(), pairs.back()};
        return {hand.front()};
    }
    const Cards& lead = trick.front().cards;
    const std::vector<Cards> wins = winning_follows(lowest_first(seat, false), trick, trump);
    // Winning comes first, even over a friend's play; points are fed only when no follow wins and
    // a friend holds the trick.
    if (!wins.empty()) return wins.front();
    const bool friend_wins =
        std::ranges::count(seat.partner_id, winning_play(trick, trump).player_id) > 0;
    return preferred_follow(lowest_first(seat, friend_wins), lead, trump);
}

}  // namespace quenvalor::rules
