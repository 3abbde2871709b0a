/*
 * Checks how cards are grouped and ordered under a given trump: the name of a pattern, the split
 * of a lead into components and the sorting of a hand. The three trump constants matter because
 * they move cards between suits and change which ranks are neighbours.
 */
#include "rules/pattern.h"

#include <gmock/gmock.h>

#include "card_text.h"

namespace quenvalor::rules {
namespace {

using testing::ElementsAre;

constexpr Trump kHearts{.suit = Suit::Hearts};
// With a joker as trump no plain suit is: hearts and sevens then mix, and the four sevens rank
// alike just below the black joker.
constexpr Trump kJokers{.suit = Suit::BlackJoker};
constexpr Trump kUncalled{};

TEST(Pattern, TractorsRunAcrossTheSevensAndJokers) {
    const struct {
        const char* cards;
        Trump trump;
        // Under hearts the trumps climb from A♥ to the side sevens, then 7♥, BJ and RJ. So A♥ A♥
        // 7♥ 7♥ skips a step and is no tractor, nor are two pairs of side sevens, which tie.
        Pattern pattern;
    } cases[] = {
        {"7♠", kHearts, Pattern::Single},
        {"7♠ 7♠", kHearts, Pattern::Pair},
        {"7♠ 7♣", kHearts, Pattern::Flush},
        {"6♠ 8♠ 6♠ 8♠", kHearts, Pattern::Tractor},
        {"6♠ 6♠ 7♠ 7♠", kHearts, Pattern::Mixed},
        {"6♥ 6♥ 7♥ 7♥", kHearts, Pattern::Flush},
        {"A♥ A♥ 7♣ 7♣ 7♥ 7♥ BJ BJ RJ RJ", kHearts, Pattern::Tractor},
        {"A♥ A♥ 7♥ 7♥", kHearts, Pattern::Flush},
        {"7♠ 7♠ 7♣ 7♣", kHearts, Pattern::Flush},
        {"7♠ 7♠ 7♣ 7♣ 7♥ 7♥", kHearts, Pattern::Flush},
        {"7♠ 7♠ BJ BJ", kHearts, Pattern::Flush},
        {"7♠ 7♠ BJ BJ", kJokers, Pattern::Tractor},
        {"7♠ 7♠ BJ BJ", kUncalled, Pattern::Tractor},
        {"7♠ 7♠ 7♥ 7♥", kJokers, Pattern::Flush},
        {"A♥ A♥ 7♠ 7♠", kJokers, Pattern::Mixed},
        {"A♠ A♠ 2♠ 2♠", kHearts, Pattern::Flush},
        {"", kHearts, Pattern::Mixed},
    };
    for (const auto& [text, trump, pattern] : cases) {
        // Names are compared instead of the enum values, so a failure prints readable words.
        EXPECT_EQ(pattern_name(detect_pattern(cards(text), trump)), pattern_name(pattern)) << text;
    }
}

TEST(Pattern, ComponentsComeLongestFirstThenHighest) {
    // The run 2-3-4 comes before Q-K because it is longer, although its cards are lower. Among the
    // singles A♠ precedes 6♠.
    EXPECT_THAT(components(cards("2♠ 2♠ 3♠ 3♠ 4♠ 4♠ 6♠ 9♠ 9♠ Q♠ Q♠ K♠ K♠ A♠"), kHearts),
                ElementsAre(cards("4♠ 4♠ 3♠ 3♠ 2♠ 2♠"), cards("K♠ K♠ Q♠ Q♠"), cards("9♠ 9♠"),
                            cards("A♠"), cards("6♠")));
    // A tractor takes only one of the pairs of sevens that tie.
    EXPECT_THAT(components(cards("7♣ 7♣ 7♠ 7♠ A♥ A♥"), kHearts),
                ElementsAre(cards("7♠ 7♠ A♥ A♥"), cards("7♣ 7♣")));
}

TEST(Pattern, AHandSortsTrumpsFirstWithCopiesSideBySide) {
    // The copies of 7♠ and 7♣ start apart, and as side sevens tie in rank, sorting by strength
    // alone could leave them interleaved.
    Cards hand = cards("2♦ 7♣ A♠ 7♠ 2♥ BJ 7♣ 7♥ 8♠ RJ 7♠ A♥ K♣");
    sort_cards(hand, kHearts);
    EXPECT_EQ(hand, cards("RJ BJ 7♥ 7♠ 7♠ 7♣ 7♣ A♥ 2♥ A♠ 8♠ K♣ 2♦"));
}

}  // namespace
}  // namespace quenvalor::rules
