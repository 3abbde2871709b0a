/*
 * Plays whole rounds from seeded deals under each trump suit, with random and computer players,
 * and checks that no play breaks the rules and that no card or point goes missing. Each player is
 * wrapped in a checker that judges a play before passing it on to play_out unchanged, and the
 * finished outcome is then added up against a full deck.
 */
#include <algorithm>

#include <gmock/gmock.h>

#include "card_text.h"
#include "rules/follow.h"
#include "rules/lead.h"
#include "self_play.h"

namespace quenvalor::rules {
namespace {

constexpr unsigned kDealsPerTrump = 60;

// Fails the test at any play that the rules forbid.
Strategy refereed(const Strategy& player) {
    // The player is captured by copy, because the strategies passed in below are temporaries that
    // die with the statement.
    return [player](const Player& seat, const Trick& trick) {
        const Trump trump = seat.trump();
        const Cards play = player(seat, trick);
        EXPECT_TRUE(trick.empty() ? holds(seat.hand, play) && is_valid_lead(play, trump)
                                  : is_legal_follow(seat.hand, trick.front().cards, play, trump))
            << to_string(play) << " from " << to_string(seat.hand);
        return play;
    };
}

void expect_all_accounted_for(const Deal& deal, const Outcome& outcome) {
    Cards seen = deal.bottom;
    int score = points(deal.bottom);
    for (const Trick& trick : outcome.tricks) {
        score += calculate_score(trick);
        for (const Play& play : trick) {
            append(seen, play.cards);
        }
    }
    EXPECT_EQ(seen.size(), kDeckSize);
    // Compares copies as well as kinds, so a card played twice in place of another fails even when
    // the size is right.
    EXPECT_TRUE(std::ranges::is_permutation(seen, create_deck()));
    EXPECT_EQ(score, kTotalPoints);
}

class RandomPlay : public testing::TestWithParam<Suit> {};

TEST_P(RandomPlay, EveryPlayIsLegalAndEveryCardAndPointIsAccountedFor) {
    // Stops after the first seed that fails, so one fault does not repeat for up to 60 deals.
    for (unsigned seed = 0; seed < kDealsPerTrump && !HasFailure(); ++seed) {
        SCOPED_TRACE(seed);
        const Deal deal = deal_round(seed, GetParam());
        const Strategy random = refereed(random_player(seed));
        const Strategy computer = refereed(computer_play);
        expect_all_accounted_for(deal, play_out(deal, random, random));
        expect_all_accounted_for(deal, play_out(deal, computer, random));
        expect_all_accounted_for(deal, play_out(deal, computer, computer));
    }
}

INSTANTIATE_TEST_SUITE_P(EveryTrump, RandomPlay,
                         testing::Values(Suit::Spades, Suit::Hearts, Suit::Clubs, Suit::Diamonds,
                                         Suit::BlackJoker, Suit::RedJoker));

}  // namespace
}  // namespace quenvalor::rules
