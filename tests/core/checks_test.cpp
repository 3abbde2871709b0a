/*
 * Runs the table's checks on leads, follows and burials and compares the notice that each gives
 * the player. Leads and follows are tables of named cases fed to a parameterized test, so each
 * case passes or fails under its own name. An empty optional means that the move is accepted or,
 * for a flush, that there is nothing to tell. Burials are checked directly in one test.
 */
#include "game/checks.h"

#include <gmock/gmock.h>

#include "card_text.h"

namespace quenvalor::game {
namespace {

using rules::cards;

constexpr rules::Trump kHearts{.suit = rules::Suit::Hearts, .rank = rules::LEAD_RANK};

// Seat 0 leads the selected cards from hands[0]. The other three hands decide whether a flush
// stands, and an empty text is a seat without cards.
struct LeadCase {
    const char* name;
    const char* selected;
    std::array<const char*, rules::kSeats> hands;
    std::optional<Notice> refusal;
    // What reaches the table, which may be less than was selected: the failed flush A♠ K♠ 3♠ puts
    // down just 3♠.
    const char* played;
    // Separate from refusal, because a failed flush is still a legal move: a part of it is played
    // and the player is told why.
    std::optional<Notice> flush;
};

class Leads : public testing::TestWithParam<LeadCase> {};

TEST_P(Leads, AreRefusedOrPlayed) {
    const LeadCase& lead = GetParam();
    std::array<rules::Cards, rules::kSeats> hands;
    for (std::size_t seat = 0; seat < hands.size(); ++seat) {
        hands.at(seat) = cards(lead.hands.at(seat));
    }
    const PlayVerdict verdict = check_play(hands[0], {}, cards(lead.selected), 0, hands, kHearts);
    EXPECT_EQ(verdict.refusal, lead.refusal);
    // A refused lead puts nothing on the table, so its cards are not compared and played stays
    // empty in those cases.
    if (!lead.refusal) {
        EXPECT_EQ(verdict.cards, cards(lead.played));
    }
    EXPECT_EQ(verdict.flush, lead.flush);
}

// The lambda at the end names each test after its case. GoogleTest needs these names to be unique
// and without spaces, so a new case must keep to that form.
INSTANTIATE_TEST_SUITE_P(
    Table, Leads,
    testing::Values(
        LeadCase{"NothingSelected", "", {"A♠", "", "", ""}, Notice::NothingSelected, "", {}},
        LeadCase{"Mixed", "A♠ K♦", {"A♠ K♦", "", "", ""}, Notice::InvalidLead, "", {}},
        LeadCase{"Single", "A♠", {"A♠", "K♠", "", ""}, {}, "A♠", {}},
        LeadCase{"FlushThatStands",
                 "A♠ A♠ K♠",
                 {"A♠ A♠ K♠", "Q♠ J♠", "", ""},
                 {},
                 "A♠ A♠ K♠",
                 Notice::FlushStands},
        // The king falls to the other ace as well, but the lowest beaten single is played.
        LeadCase{"FlushFailsOnASingle",
                 "A♠ K♠ 3♠",
                 {"A♠ K♠ 3♠", "", "A♠ 4♠", ""},
                 {},
                 "3♠",
                 Notice::FlushFailedOnSingle},
        LeadCase{"FlushFailsOnAPair",
                 "A♠ A♠ 3♠ 3♠",
                 {"A♠ A♠ 3♠ 3♠", "", "", "4♠ 4♠"},
                 {},
                 "3♠ 3♠",
                 Notice::FlushFailedOnPair}),
    [](const auto& info) { return std::string(info.param.name); });

// Here hand is the full hand before the play, so it must list the selected cards too.
struct FollowCase {
    const char* name;
    const char* hand;
    const char* lead;
    const char* selected;
    std::optional<Notice> refusal;
};

class Follows : public testing::TestWithParam<FollowCase> {};

TEST_P(Follows, AreJudgedByTheRulesAndToldInTheTablesOrder) {
    const FollowCase& follow = GetParam();
    EXPECT_EQ(check_follow(cards(follow.hand), cards(follow.lead), cards(follow.selected), kHearts),
              follow.refusal);
}

// In the flush cases the lead is two pairs and a single, all spades. The hand holds six spades, so
// five must be played and A♦ is refused; its one pair, 8♠ 8♠, must be among them, while J♠ and Q♠
// are free to stay or go.
INSTANTIATE_TEST_SUITE_P(
    Table, Follows,
    testing::Values(
        FollowCase{"Legal", "9♠ 9♠ 3♠", "5♠ 5♠", "9♠ 9♠", {}},
        // The count comes first, whatever else is wrong.
        FollowCase{"OneCardShort", "9♠ 9♠ 3♥", "5♠ 5♠", "3♥", Notice::WrongCount},
        FollowCase{"AnotherSuitWhileTheLedOneLasts", "K♠ 3♦", "A♠", "3♦", Notice::WrongCards},
        FollowCase{"RightCardsInTheWrongShape", "9♠ 9♠ 3♠ 2♠", "5♠ 5♠", "3♠ 2♠",
                   Notice::WrongPattern},
        FollowCase{"ShortOfTheSuitKeepsItBack", "4♠ 2♠ 9♦ 8♦", "A♠ K♠ Q♠", "4♠ 9♦ 8♦",
                   Notice::WrongCards},
        FollowCase{"ShortOfTheSuitPlaysItAll", "4♠ 2♠ 9♦ 8♦", "A♠ K♠ Q♠", "4♠ 2♠ 9♦", {}},
        FollowCase{"FlushAnsweredFromAnotherSuit", "8♠ 8♠ 4♠ 2♠ J♠ Q♠ A♦", "9♠ 9♠ 5♠ 5♠ 3♠",
                   "8♠ 8♠ 4♠ 2♠ A♦", Notice::WrongCards},
        // The table's old tests took one copy for both, and let half of the pair stay in hand.
        FollowCase{"HalfOfAPairKeptBack", "8♠ 8♠ 4♠ 2♠ J♠ Q♠ A♦", "9♠ 9♠ 5♠ 5♠ 3♠",
                   "8♠ 4♠ 2♠ J♠ Q♠", Notice::WrongPattern},
        FollowCase{"PairPlayedUnderAFlush",
                   "8♠ 8♠ 4♠ 2♠ J♠ Q♠ A♦",
                   "9♠ 9♠ 5♠ 5♠ 3♠",
                   "8♠ 8♠ 4♠ 2♠ J♠",
                   {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Burials, TakeEightCardsAndKeepOneCalledCard) {
    const rules::Card called = rules::card("7♥");
    // One card short of a burial and without the called card, so the count alone is what gets it
    // refused.
    const rules::Cards seven = cards("2♠ 3♠ 4♠ 5♠ 6♠ 8♠ 9♠");
    EXPECT_EQ(check_burial(seven, called), Notice::BuryEight);
    // Both copies of the called 7♥ would leave the hand. With one copy buried, as in the next
    // check, the other is still held and the burial passes.
    EXPECT_EQ(check_burial(cards("2♠ 3♠ 4♠ 5♠ 6♠ 8♠ 7♥ 7♥"), called), Notice::KeepCalledCard);
    EXPECT_EQ(check_burial(cards("2♠ 3♠ 4♠ 5♠ 6♠ 8♠ 9♠ 7♥"), called), std::nullopt);
    // The same eight cards pass when no card has been called.
    EXPECT_EQ(check_burial(cards("2♠ 3♠ 4♠ 5♠ 6♠ 8♠ 7♥ 7♥"), std::nullopt), std::nullopt);
}

}  // namespace
}  // namespace quenvalor::game
