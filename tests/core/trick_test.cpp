/*
 * Checks get_winner on full tricks with hearts as trumps: each row lists four plays in turn order
 * and the turn that must win, from ties and off-suit cards to flushes.
 */
#include "rules/trick.h"

#include <gmock/gmock.h>

#include "card_text.h"

namespace quenvalor::rules {
namespace {

TEST(Trick, GoesToTheHighestPlayOfTheLeadsShape) {
    const struct {
        const char* plays[kSeats];
        int winning_turn;
    } cases[] = {
        {{"9♠", "A♠", "A♠", "A♣"}, 1},
        {{"A♠", "2♥", "7♣", "7♠"}, 2},
        {{"7♣", "7♥", "A♥", "BJ"}, 3},
        {{"3♠ 3♠", "A♠ K♠", "RJ BJ", "4♠ 4♠"}, 3},
        {{"3♠ 3♠ 4♠ 4♠", "A♠ A♠ Q♠ Q♠", "RJ RJ 2♥ 2♥", "6♠ 6♠ 8♠ 8♠"}, 3},
        // Flushes fall only to trumps that can be laid out in the same way.
        {{"K♠ Q♠", "A♠ A♠", "RJ 2♣", "2♠ 3♠"}, 0},
        {{"A♠ K♠", "2♥ 2♥", "3♥ 4♥", "4♥ 3♥"}, 2},
        {{"A♠ K♠ K♠", "RJ BJ A♥", "2♥ 2♥ RJ", "3♥ 3♥ 4♥"}, 3},
        {{"A♠ A♠ Q♠ Q♠", "2♥ 2♥ 9♥ 9♥", "9♣ 9♣ K♣ K♣", "10♥ 10♥ J♥ J♥"}, 3},
        {{"A♠ A♠ K♠ K♠ 9♠ 9♠", "2♥ 2♥ 3♥ 3♥ RJ RJ", "4♥ 4♥ 5♥ 5♥ 6♥ 6♥", "BJ BJ A♥ A♥ Q♥ Q♥"}, 2},
        {{"RJ 7♥", "RJ BJ", "2♥ 3♥", "4♥ 5♥"}, 0},
    };
    // Leading from seat 3 makes turns and seats differ, so turn 2 is seat 1 and a turn returned in
    // place of a seat would fail. Equal plays go to the earlier one: of two A♠ on a 9♠, turn 1
    // wins.
    constexpr PlayerId kLeader = 3;
    for (const auto& [plays, winning_turn] : cases) {
        Trick trick;
        for (int turn = 0; turn < kSeats; ++turn) {
            trick.push_back({next_seat(kLeader, turn), cards(plays[turn])});
        }
        EXPECT_EQ(get_winner(trick, {Suit::Hearts}), next_seat(kLeader, winning_turn)) << plays[0];
    }
}

}  // namespace
}  // namespace quenvalor::rules
