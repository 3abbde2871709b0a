/*
 * Judges answers to a lead by the rules of following, with hearts as trumps. The first test takes
 * judge_follow through its verdicts, from count to suit to shape; the second guards against
 * counting one card twice. The last looks at find_tractor_follow_response, which picks out the
 * cards that a hand must play whichever of its tractors it chooses.
 */
#include "rules/follow.h"

#include <gmock/gmock.h>

#include "card_text.h"

namespace quenvalor::rules {
namespace {

constexpr Trump kHearts{.suit = Suit::Hearts};

TEST(Follow, OwesSuitThenTractorsThenPairs) {
    using enum FollowVerdict;
    const struct {
        const char* lead;
        const char* played;
        // The cards left in hand after the play, not the whole hand. Sevens count as trumps, so
        // keeping 7♣ makes 2♣ a wrong answer to 2♥, and 7♠ does not answer A♠ while 3♠ is kept.
        const char* kept;
        FollowVerdict verdict;
    } cases[] = {
        {"A♠", "2♠ 3♠", "", WrongCount},
        {"A♠", "2♣", "3♠", WrongCards},
        {"A♠", "7♠", "3♠", WrongCards},
        {"A♠", "2♣", "7♠ 2♥", Legal},
        {"2♥", "2♣", "7♣", WrongCards},
        {"A♠ A♠", "2♠ 2♣", "3♣ 3♣", Legal},
        {"A♠ A♠", "2♠ 3♠", "3♠", WrongPattern},
        {"2♥ 2♥", "3♥ 4♥", "7♠ 7♣", Legal},
        // Either of two tractors will do, or part of a longer one, but not loose pairs.
        {"A♠ A♠ K♠ K♠", "2♠ 2♠ 3♠ 3♠", "9♠ 9♠ 10♠ 10♠", Legal},
        {"A♠ A♠ K♠ K♠", "2♠ 2♠ 3♠ 3♠", "4♠ 4♠", Legal},
        {"A♠ A♠ K♠ K♠", "2♠ 2♠ 4♠ 4♠", "3♠ 3♠", WrongPattern},
        {"A♠ A♠ K♠ K♠", "2♠ 2♠ 4♠ 5♠", "4♠", WrongPattern},
        // A run that is too short obliges nothing.
        {"A♠ A♠ K♠ K♠ Q♠ Q♠", "2♠ 2♠ 5♠ 5♠ 9♠ 9♠", "3♠ 3♠", Legal},
        // Two tractors need separate runs, which tied sevens can give.
        {"A♠ A♠ K♠ K♠ J♠ J♠ 10♠ 10♠", "2♠ 2♠ 3♠ 3♠ 4♠ 4♠ 9♠ 9♠", "5♠ 5♠", WrongPattern},
        {"A♠ A♠ K♠ K♠ J♠ J♠ 10♠ 10♠", "2♠ 2♠ 3♠ 3♠ 6♠ 6♠ 9♠ 9♠", "4♠ 4♠", Legal},
        {"2♥ 2♥ 3♥ 3♥ 5♥ 5♥ 6♥ 6♥", "A♥ A♥ 7♠ 7♠ 7♥ 7♥ 9♥ 9♥", "7♣ 7♣", WrongPattern},
        {"A♠ K♠ K♠", "2♠ 3♠ 4♠", "4♠", WrongPattern},
        {"A♠ K♠ K♠", "2♠ 4♠ 4♠", "2♠", Legal},
    };
    for (const auto& [lead, played, kept, verdict] : cases) {
        // Joining the kept and played cards rebuilds the full hand, so a case cannot play a card
        // that its hand lacks.
        Cards hand = cards(kept);
        append(hand, cards(played));
        EXPECT_EQ(judge_follow(hand, cards(lead), cards(played), kHearts), verdict)
            << played << " to " << lead;
    }
}

TEST(Follow, OneCopyDoesNotStandForTwo) {
    // The count and the suit are right and the play looks like a pair, but the hand has a single
    // 5♥.
    EXPECT_FALSE(is_legal_follow(cards("5♥ 6♥"), cards("2♥ 2♥"), cards("5♥ 5♥"), kHearts));
}

TEST(Follow, OnlyCardsWithoutAnAlternativeAreRequired) {
    const struct {
        const char* lead;
        const char* hand;
        // The order counts here, highest pair first. With 2♠ to 4♠ in pairs, a tractor of two can
        // be 2-3 or 3-4, and only the threes are in both, so they alone are required. Two separate
        // runs share nothing, which gives an empty answer.
        const char* required;
    } cases[] = {
        {"A♠ A♠ K♠ K♠", "2♠ 2♠ 3♠ 3♠ 9♠ 9♠", "3♠ 3♠ 2♠ 2♠"},
        {"A♠ A♠ K♠ K♠", "2♠ 2♠ 3♠ 3♠ 9♠ 9♠ 10♠ 10♠", ""},
        {"A♠ A♠ K♠ K♠", "2♠ 2♠ 3♠ 3♠ 4♠ 4♠", "3♠ 3♠"},
        {"A♠ A♠ K♠ K♠ Q♠ Q♠", "2♠ 2♠ 3♠ 3♠", ""},
        {"2♥ 2♥ 3♥ 3♥", "A♥ A♥ 7♠ 7♠ 7♣ 7♣", "A♥ A♥"},
        {"2♥ 2♥ 3♥ 3♥ 4♥ 4♥ 8♥ 8♥ 9♥ 9♥", "K♥ K♥ A♥ A♥ 7♠ 7♠ 7♣ 7♣ 7♥ 7♥ BJ BJ", ""},
    };
    for (const auto& [lead, hand, required] : cases) {
        // Both sides are reduced to their tractors first, so loose pairs and singles never reach
        // the function.
        EXPECT_EQ(find_tractor_follow_response(get_tractors(cards(lead), kHearts),
                                               get_tractors(cards(hand), kHearts)),
                  cards(required))
            << hand << " to " << lead;
    }
}

}  // namespace
}  // namespace quenvalor::rules
