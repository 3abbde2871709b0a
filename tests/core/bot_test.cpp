/*
 * Sets RuleBasedBot single turns from written-out situations and compares the cards it plays, then
 * checks one burial by discard_bottom. A case gives the hand, the finished tricks, the trick under
 * way and the expected cards, and the text helpers turn these into game types. The bot learns
 * hand, friends, trump and history from the Player it is built with, and the current trick comes
 * with the call to play. An empty current trick means that it must lead.
 */
#include "rules/bot.h"

#include <algorithm>
#include <initializer_list>
#include <string_view>
#include <utility>

#include <gmock/gmock.h>

#include "card_text.h"
#include "rules/bottom.h"

namespace quenvalor::rules {
namespace {

constexpr Trump kHearts{.suit = Suit::Hearts};

// Plays as "seat cards", in playing order.
Trick trick(std::initializer_list<std::string_view> plays) {
    Trick result;
    for (const std::string_view play : plays) {
        // The seat is a single digit, so "0 10♠" gives seat 0 and the text " 10♠", whose leading
        // space cards() skips.
        result.push_back({play.front() - '0', cards(play.substr(1))});
    }
    return result;
}

// Sorts its own copy, so that a play matches whatever order the bot lists its cards in.
Cards sorted(Cards cards) {
    std::ranges::sort(cards);
    return cards;
}

// Seat 3 plays, with seat 1 as its friend unless the case says otherwise. The earlier tricks tell
// it what has gone.
TEST(Bot, PlaysAsItsRulesSay) {
    const struct {
        const char* rule;
        const char* hand;
        // In the ruffing case seat 1 answered a spade lead with 2♣, so it has no spades left and
        // the bot may add its 10♠ before that seat plays. In the winner case one A♣ has gone, so
        // no club can beat the copy in hand.
        std::vector<Trick> history;
        Trick now;
        const char* played;
        // Cases that end in an extra {} replace this default, which leaves seat 3 alone.
        Team friends{1};
    } cases[] = {
        {"feeds a friend who will hold", "10♠ 2♠ 5♣", {}, trick({"0 3♠", "1 A♠", "2 4♠"}), "10♠"},
        {"gives a rival nothing", "10♠ 2♠ 5♣", {}, trick({"0 A♠", "1 2♠", "2 3♠"}), "2♠"},
        {"wins as cheaply as it can", "A♠ K♠ 2♣", {}, trick({"0 9♠", "1 3♠", "2 J♠"}), "K♠"},
        {"puts points on a trick that it cannot lose",
         "K♠ Q♠ 2♣",
         {},
         trick({"0 9♠", "1 3♠", "2 J♠"}),
         "K♠"},
        {"trumps a trick with points", "9♥ 2♥ 3♣", {}, trick({"0 10♠", "1 4♠", "2 K♠"}), "2♥"},
        {"keeps pairs together", "3♣ 3♣ J♠ K♥", {}, trick({"0 A♦", "1 2♦", "2 3♦"}), "J♠"},
        {"feeds a friend who will ruff",
         "10♠ 3♠ 4♣",
         {trick({"2 2♠", "3 5♠", "0 6♠", "1 2♣"})},
         trick({"2 9♠"}),
         "10♠"},
        {"cashes a winner", "A♣ 5♣ 6♠ 8♦", {trick({"0 A♣", "1 2♣", "2 3♣", "3 4♣"})}, {}, "A♣"},
        {"leads a flush that stands",
         "A♠ K♠ K♠ 6♣ 8♦",
         {trick({"0 A♠", "1 2♠", "2 3♠", "3 4♠"})},
         {},
         "A♠ K♠ K♠"},
        {"keeps the highest trump for the last trick",
         "RJ BJ 5♠ 6♣",
         {trick({"0 RJ", "1 BJ", "2 2♥", "3 3♥"})},
         {},
         "BJ"},
        {"leads a pair that will probably hold", "9♣ 9♣ 4♦ 6♠", {}, {}, "9♣ 9♣"},
        {"keeps a single trump to ruff with", "2♥ 3♣ 4♦ 6♠", {}, {}, "3♣"},
        {"draws trumps when long in them", "2♥ 3♥ 4♥ 6♥ 8♥ 9♥ J♥ Q♥ A♥ 3♣", {}, {}, "2♥"},
        {"alone, lets a trick without points go with nothing to lead next",
         "9♠ 2♠ 2♦ 3♣",
         {},
         trick({"0 3♠", "1 4♠", "2 6♠"}),
         "2♠",
         {}},
        {"alone, keeps its trumps however long", "2♥ 3♥ 4♥ 6♥ 8♥ 9♥ J♥ Q♥ A♥ 3♣", {}, {}, "3♣", {}},
        {"leads into a friend's void",
         "8♦ 2♣ 9♠ 9♠",
         {trick({"0 2♦", "1 5♣", "2 3♦", "3 6♦"})},
         {},
         "8♦"},
    };
    for (const auto& [rule, hand, history, now, played, friends] : cases) {
        Player seat{.player_id = 3, .partner_id = friends, .trump_suit = kHearts.suit};
        seat.hand = cards(hand);
        seat.trick_history = history;
        EXPECT_EQ(sorted(RuleBasedBot(seat).play(now)), sorted(cards(played))) << rule;
    }
}

TEST(Bot, BuriesToClearAShortSuitAndKeepsItsPoints) {
    // The 33 cards are 14 trumps, 8 spades, 9 clubs and 2 diamonds. Burying both diamonds empties
    // that suit, and the other places must then be filled from spades and clubs without using a
    // trump or a card that scores.
    const Cards hand = cards(
        "A♥ K♥ Q♥ J♥ 10♥ 9♥ 8♥ 6♥ 5♥ 4♥ 7♠ 7♣ BJ RJ A♠ K♠ Q♠ J♠ 10♠ 9♠ 8♠ 6♠ "
        "A♣ K♣ Q♣ J♣ 10♣ 9♣ 8♣ 6♣ 5♣ 2♦ 3♦");
    const Burial burial = discard_bottom(hand, kHearts);
    EXPECT_EQ(burial.bottom.size(), kBottomSize);
    EXPECT_EQ(burial.hand.size(), hand.size() - kBottomSize);
    // Asks only that both diamonds are among the buried cards, since several choices for the rest
    // are equally good.
    EXPECT_THAT(burial.bottom, testing::IsSupersetOf(cards("2♦ 3♦")));
    EXPECT_EQ(points(burial.bottom), 0);
    EXPECT_TRUE(
        std::ranges::none_of(burial.bottom, [](Card card) { return is_trump(card, kHearts); }));
}

}  // namespace
}  // namespace quenvalor::rules
