/*
 * Plays whole rounds against a recording table, then checks each one by going through the recorded
 * plays again under the rules. The first test runs seeded rounds on a virtual clock, whose step
 * callback delivers the game's posts, lets the person press and keeps the first snapshot. The
 * second does the same in its own loop on real threads and starts new rounds at random moments.
 * Both hand a finished round to expect_sound_round, which takes the hands, bottom, teams and first
 * leader from that snapshot and everything later from the table.
 */
#include <algorithm>
#include <chrono>
#include <map>
#include <thread>

#include <gmock/gmock.h>

#include "card_text.h"
#include "game/game.h"
#include "person.h"
#include "round_world.h"
#include "rules/follow.h"
#include "rules/lead.h"
#include "rules/pattern.h"

namespace quenvalor::game {
namespace {

using rules::Cards;

// Plays the round again from the first snapshot and the plays that the table drew: every play was
// legal, every card is accounted for, and the score shown is the one that the tricks make.
void expect_sound_round(const RecordingTable& table, const RoundSnapshot& first) {
    const rules::Trump trump{.suit = first.trump_suit, .rank = first.trump_rank};
    std::array<Cards, rules::kSeats> hands = first.saved_hands;
    Cards seen = first.bottom_cards;
    for (const Cards& hand : hands) {
        rules::append(seen, hand);
    }
    // The hands and the bottom must make up the whole deck, with each copy of a card counted. A
    // failed ASSERT leaves only this function, which is why the callers' loops test HasFailure
    // themselves.
    ASSERT_TRUE(std::ranges::is_permutation(seen, rules::create_deck()));
    ASSERT_EQ(table.plays.size() % rules::kSeats, 0U);

    const rules::Team& attackers = first.saved_teams[1];
    const auto attacks = [&](rules::PlayerId seat) {
        return std::ranges::count(attackers, seat) > 0;
    };
    rules::PlayerId leader = first.saved_trick_winner;
    Score points = 0;
    rules::Trick trick;
    for (const rules::Play& play : table.plays) {
        ASSERT_EQ(play.player_id, rules::next_seat(leader, static_cast<int>(trick.size())));
        const Cards& hand = hands.at(play.player_id);
        ASSERT_TRUE(rules::holds(hand, play.cards)) << rules::to_string(play.cards);
        if (trick.empty()) {
            EXPECT_TRUE(rules::is_valid_lead(play.cards, trump)) << rules::to_string(play.cards);
            EXPECT_EQ(rules::is_valid_flush_lead(play.cards, leader, hands, trump).result,
                      rules::FlushResult::Success)
                << rules::to_string(play.cards) << " from " << rules::to_string(hand);
        } else {
            EXPECT_TRUE(rules::is_legal_follow(hand, trick.front().cards, play.cards, trump))
                << rules::to_string(play.cards) << " from " << rules::to_string(hand) << " to "
                << rules::to_string(trick.front().cards);
        }
        trick.push_back(play);
        // Cards leave the hands only once all four seats have played, so a flush lead is checked
        // against the hands as they stood at the start of its trick.
        if (trick.size() < rules::kSeats) continue;
        for (const rules::Play& each : trick) {
            rules::remove_cards(hands.at(each.player_id), each.cards);
        }
        leader = rules::get_winner(trick, trump);
        if (attacks(leader)) points += rules::calculate_score(trick);
        // Leaving before the clear keeps the last trick, whose lead sets the doubling of the
        // bottom below.
        if (std::ranges::any_of(hands, &Cards::empty)) break;
        trick.clear();
    }
    EXPECT_TRUE(std::ranges::all_of(hands, &Cards::empty));
    // By now leader is the winner of the last trick. The bottom doubles once for each card of that
    // trick's lead: 10 points under a lead of two cards become 20, then 40.
    if (attacks(leader)) {
        Score bottom = rules::points(first.bottom_cards);
        for (std::size_t doubling = 0; doubling < trick.front().cards.size(); ++doubling) {
            bottom *= 2;
        }
        points += bottom;
    }
    // The table's score is optional, and an empty one is unequal to 0, so a score that was never
    // shown fails even if the attackers made no points.
    EXPECT_EQ(table.score, points);
    EXPECT_TRUE(std::ranges::is_permutation(table.bottom_face_up, first.bottom_cards));
}

// One round on the virtual clock, with a person who presses at random.
struct VirtualRound {
    explicit VirtualRound(unsigned seed) : person(game, table, seed) {
        // The callback captures this, so the struct must stay where it was built. Posts are
        // delivered before the person acts, so that it presses on what the table shows now.
        pace.on_step = [this] {
            game.deliver_posts();
            person.act();
            if (!first) first = game.snapshot();
        };
        rules::Cards deck = rules::create_deck();
        std::ranges::shuffle(deck, std::mt19937(seed));
        game.stack_deck(deck);
    }

    void play() {
        game.new_game();
        game.wait_for_round();
        // What the round posted last, up to the log-in popup.
        pace.advance(Seconds{6});
    }

    // The order of these members matters: the game is built on the table, pace and account, and
    // the person on the game, so each must be declared after what it uses.
    RecordingTable table;
    VirtualPace pace;
    FakeAccount account;
    Game game{table, pace, account};
    Person person;
    std::optional<RoundSnapshot> first;
};

TEST(Rounds, EveryRoundEndsAndPlaysOutByTheRules) {
    constexpr unsigned kRounds = 2000;
    // The roads that the random rounds must have taken.
    constexpr std::array kRoads{
        Notice::YouCalled,           Notice::YouAntiCalled,   Notice::SeatAntiCalled,
        Notice::KeepCalledCard,      Notice::BuryEight,       Notice::WrongCount,
        Notice::WrongCards,          Notice::WrongPattern,    Notice::InvalidLead,
        Notice::FlushFailedOnSingle, Notice::FlushStands,     Notice::TimeUp,
        Notice::ReplayComplete,      Notice::PartnerRevealed, Notice::HostPlaysAlone};
    std::map<Notice, int> roads;
    int played = 0;
    // The loop stops after the first seed that fails, and the trace puts that seed into the
    // failure text.
    for (unsigned seed = 0; seed < kRounds && !HasFailure(); ++seed) {
        SCOPED_TRACE(seed);
        VirtualRound round(seed);
        round.play();
        const RecordingTable& table = round.table;
        EXPECT_THAT(table.errors(), testing::IsEmpty());
        // Such a round must open no records popup, and it counts neither as played nor towards the
        // roads.
        if (table.has_shown(Notice::NobodyCalled) || table.has_shown(Notice::Baguo)) {
            EXPECT_TRUE(table.popups.empty());
            continue;
        }
        ASSERT_TRUE(round.first);
        expect_sound_round(table, *round.first);
        EXPECT_TRUE(table.has_shown(Notice::RoundsPlayed));
        EXPECT_EQ(table.popups.size(), 1U);
        ++played;
        for (const Notice notice : kRoads) {
            if (table.has_shown(notice)) ++roads[notice];
        }
    }
    // The product is taken first, 2000 * 9 / 10 = 1800, so at least 1801 rounds must have been
    // played out.
    EXPECT_GT(played, static_cast<int>(kRounds) * 9 / 10);
    for (const Notice notice : kRoads) {
        // A road that no round took is missing from the map; operator[] adds it as 0, and the
        // check fails with its number.
        EXPECT_GT(roads[notice], 0) << static_cast<int>(notice);
    }
}

TEST(Rounds, NewAtRandomMomentsOnRealThreads) {
    constexpr double kTimeScale = 0.002;
    constexpr int kLoops = 20000;
    constexpr double kNewChance = 0.0005;
    RecordingTable table;
    SteadyPace pace;
    FakeAccount account;
    Game game(table, pace, account);
    game.set_time_scale(kTimeScale);
    Person person(game, table, 1);
    std::mt19937 random(testing::UnitTest::GetInstance()->random_seed());

    int finished = 0;
    int news = 0;
    std::optional<RoundSnapshot> first;
    // The table is emptied before new_game, so that the old round's RoundsPlayed, plays and errors
    // are not taken for the new one's. It is assigned to, not replaced, because the game and the
    // person were given this very object.
    const auto start = [&] {
        table = RecordingTable();
        first.reset();
        game.new_game();
    };
    start();
    for (int loop = 0; loop < kLoops && !HasFailure(); ++loop) {
        game.deliver_posts();
        person.act();
        if (!first) first = game.snapshot();
        if (table.has_shown(Notice::RoundsPlayed)) {
            if (first) {
                expect_sound_round(table, *first);
                ++finished;
            }
            // At 0.0005 a loop, 20000 loops bring about ten new rounds in mid-play, enough for the
            // check on news at the end.
            start();
        } else if (std::bernoulli_distribution(kNewChance)(random)) {
            ++news;
            start();
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
        EXPECT_THAT(table.errors(), testing::IsEmpty());
    }
    game.stop();
    EXPECT_GT(finished, 0);
    EXPECT_GT(news, 0);
}

}  // namespace
}  // namespace quenvalor::game
