/*
 * Checks is_valid_flush_lead, which compares the parts of a lead with the other seats' hands and
 * returns a result together with the cards that may be played. A flush that stands keeps all its
 * cards, and one that fails is cut to a single component.
 */
#include "rules/lead.h"

#include <array>

#include <gmock/gmock.h>

#include "card_text.h"

namespace quenvalor::rules {
namespace {

TEST(Lead, AFailedFlushIsCutToItsLowestBeatenComponent) {
    const struct {
        const char* lead;
        const char* left;
        const char* right;
        // In the case K♠ 3♠ 3♠ both parts are beaten, the king by A♠ and the pair by 4♠ 4♠, yet
        // the single is the one reported. A lead of one component, such as 3♠ 3♠, succeeds even
        // against A♠ A♠.
        const char* result;
        const char* played;
    } cases[] = {
        // Neither a tie, nor a trump, nor a pair split between two seats beats anything.
        {"A♠ Q♠ Q♠", "A♠ K♠", "K♠ RJ RJ", "success", "A♠ Q♠ Q♠"},
        {"7♠ RJ", "7♣", "A♥", "success", "7♠ RJ"},
        {"A♠ Q♠ 9♠", "K♠", "", "fail_single", "9♠"},
        {"K♠ 3♠ 3♠", "4♠ 4♠", "A♠", "fail_single", "K♠"},
        {"A♠ 9♠ 9♠ 3♠ 3♠", "", "J♠ J♠ Q♠ Q♠", "fail_pair", "3♠ 3♠"},
        {"A♠ 3♠ 3♠ 4♠ 4♠", "K♠ K♠ J♠ J♠", "", "success", "A♠ 3♠ 3♠ 4♠ 4♠"},
        {"A♠ 3♠ 3♠ 4♠ 4♠", "6♠ 6♠ 8♠ 8♠ 9♠ 9♠", "", "fail_tractor", "4♠ 4♠ 3♠ 3♠"},
        {"A♠ 2♠ 2♠ 3♠ 3♠ 4♠ 4♠", "Q♠ Q♠ K♠ K♠", "", "success", "A♠ 2♠ 2♠ 3♠ 3♠ 4♠ 4♠"},
        {"3♠ 3♠", "A♠ A♠", "", "success", "3♠ 3♠"},
    };
    for (const auto& [lead, left, right, result, played] : cases) {
        // The leader's own higher cards never count against it.
        const std::array hands{cards(left), Cards{}, cards("A♠ K♠ K♠"), cards(right)};
        // Seat 2 is the leader, so its entry in hands is passed over. The longer run 6-8-9 of
        // another seat can beat the tractor 3-4, as six and eight are neighbours once the sevens
        // are trumps.
        const FlushVerdict verdict = is_valid_flush_lead(cards(lead), 2, hands, {Suit::Hearts});
        EXPECT_EQ(result_name(verdict.result), result) << lead;
        EXPECT_EQ(verdict.candidate, cards(played)) << lead;
    }
}

}  // namespace
}  // namespace quenvalor::rules
