/*
 * Checks the timing and content of a trick replay on a virtual clock. post_replay puts its shows
 * on the board and returns how long they take; the test then steps the clock, takes the shows that
 * have come due, runs them on a recording table and compares the number of plays visible after
 * each second with an expected sequence.
 */
#include "game/replay.h"

#include <gmock/gmock.h>

#include "card_text.h"
#include "round_world.h"

namespace quenvalor::game {
namespace {

using rules::cards;

constexpr rules::Trump kHearts{.suit = rules::Suit::Hearts, .rank = rules::LEAD_RANK};

rules::Trick trick_of(std::size_t plays) {
    rules::Trick trick;
    for (std::size_t seat = 0; seat < plays; ++seat) {
        // The same card will do for each seat, since the test counts the plays on the table and
        // not what they hold.
        trick.push_back({.player_id = static_cast<rules::PlayerId>(seat), .cards = cards("9♣")});
    }
    return trick;
}

struct ReplayCase {
    const char* name;
    std::size_t finished_tricks;
    std::size_t plays_in_progress;
};

class Replays : public testing::TestWithParam<ReplayCase> {};

// Every second the table shows one more play of the trick being replayed; the boxes are emptied
// between tricks and end as the trick in progress stands.
TEST_P(Replays, ShowAPlayASecondSeatBySeat) {
    const ReplayCase& replay = GetParam();
    const std::vector<rules::Trick> tricks(replay.finished_tricks, trick_of(rules::kSeats));
    const rules::Trick in_progress = trick_of(replay.plays_in_progress);
    Board board;
    VirtualPace pace;
    const std::stop_source stop;
    const Link link(board, pace, board.current_round, stop.get_token(), 1.0);
    // One finished trick and two plays make 4 * 1 + 2 = 6, so that replay must take 6 seconds.
    const std::size_t plays = (rules::kSeats * replay.finished_tricks) + replay.plays_in_progress;

    const Seconds taken = post_replay(link, tricks, in_progress, kHearts);
    EXPECT_DOUBLE_EQ(taken.count(), static_cast<double>(plays));

    RecordingTable table;
    std::vector<std::size_t> shown_each_second;
    // Samples at 0.15, 1.15, 2.15 seconds and so on, plays + 1 times, because the last sample sees
    // how the table is left.
    for (std::size_t second = 0; second <= plays; ++second) {
        // Just after the posts of this second.
        pace.advance(second == 0 ? Seconds{0.15} : Seconds{1});
        for (const Show& show : board.posts.take_due(pace.now(), board.current_round)) {
            show(table);
        }
        shown_each_second.push_back(table.trick.size());
    }
    std::vector<std::size_t> expected;
    expected.reserve(plays + 1);
    // For one trick and two plays this gives 1, 2, 3, 4, 1, 2, and the closing count below adds
    // another 2. Three full tricks give 1 to 4 three times and then 0.
    for (std::size_t play = 0; play < plays; ++play) {
        expected.push_back(play < rules::kSeats * replay.finished_tricks
                               ? (play % rules::kSeats) + 1
                               : play - (rules::kSeats * replay.finished_tricks) + 1);
    }
    expected.push_back(replay.plays_in_progress);
    EXPECT_EQ(shown_each_second, expected);
    EXPECT_EQ(table.messages.front().notice, Notice::ReplayStarted);
    EXPECT_EQ(table.messages.back().notice, Notice::ReplayComplete);
}

INSTANTIATE_TEST_SUITE_P(Table, Replays,
                         testing::Values(ReplayCase{"ThreeTricks", 3, 0},
                                         ReplayCase{"OneTrickAndTwoPlays", 1, 2},
                                         ReplayCase{"OnlyTwoPlays", 0, 2}),
                         [](const auto& info) { return info.param.name; });

TEST(Replay, OfNothingShowsNothing) {
    Board board;
    VirtualPace pace;
    const std::stop_source stop;
    const Link link(board, pace, board.current_round, stop.get_token(), 1.0);
    EXPECT_EQ(post_replay(link, {}, {}, kHearts), Seconds{});
    pace.advance(Seconds{1});
    // Not even the start and end notices may be posted when there is nothing to replay.
    EXPECT_TRUE(board.posts.take_due(pace.now(), board.current_round).empty());
}

}  // namespace
}  // namespace quenvalor::game
