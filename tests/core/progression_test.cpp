/*
 * Checks how a finished round changes a player's records: experience, levels, titles, round counts
 * and best and worst scores. Most tests call update_player_records on a prepared record and read
 * the fields back, while others test the formulas and the bounded arithmetic directly. Expected
 * numbers follow the default tuning unless a test passes its own. The last tests push values to
 * the limits of the integer type.
 */
#include "game/progression.h"

#include <limits>

#include <gmock/gmock.h>

namespace quenvalor::game {
namespace {

constexpr Tuning kTuning;

// The experience that a round earns a fresh record, levels crossed included.
std::int64_t earned(const RoundResult& result, const Tuning& tuning = kTuning) {
    PlayerRecords records;
    update_player_records(records, result, tuning);
    std::int64_t total = records.current_exp;
    // Rising a level spends experience, so the cost of each level passed is added back. A win
    // worth 520 leaves level 2 with 120, and the 400 paid for level 1 restores the total.
    for (std::int64_t level = 1; level < records.current_level; ++level) {
        total += calculate_next_level_exp(level, tuning);
    }
    return total;
}

TEST(Progression, AWinEarnsMoreForAWideMarginAndAWonDefenceForFewPoints) {
    // Totals sit on both sides of the steps: 4 and 5, 39 and 40, 119 and 120. Between 79 and 80
    // the award stays at 80.
    const std::array<std::pair<Score, std::int64_t>, 9> awards{{{4, 200},
                                                                {5, 120},
                                                                {39, 120},
                                                                {40, 80},
                                                                {79, 80},
                                                                {80, 80},
                                                                {119, 80},
                                                                {120, 160},
                                                                {200, 320}}};
    for (const auto& [total, award] : awards) {
        SCOPED_TRACE(total);
        EXPECT_EQ(earned({.total_attack_score = total, .is_in_winning_team = true}), award);
        // The third field adds 200 to a win. For a loss it adds 100, which raises 40 to 140.
        EXPECT_EQ(earned({total, true, true}), award + 200);
        EXPECT_EQ(earned({total, false, false}), 40);
        EXPECT_EQ(earned({total, false, true}), 140);
    }
}

TEST(Progression, TheCapAppliesBeforeTheBonus) {
    const Tuning tuning{.exp_additional_max = 100, .exp_bonus = 50};
    // The award is cut to 100 first and the bonus of 50 comes on top. A cap applied last would
    // give 100.
    EXPECT_EQ(earned({0, true, true}, tuning), 150);
}

TEST(Progression, AHighLevelScalesItsAwards) {
    // The levels are picked at the edges of the scale: 27 still earns the plain award and 28 twice
    // as much, 148 five times and 149 six.
    for (const auto& [level, scalar] : std::to_array<std::pair<std::int64_t, std::int64_t>>(
             {{1, 1}, {27, 1}, {28, 2}, {49, 3}, {148, 5}, {149, 6}})) {
        SCOPED_TRACE(level);
        PlayerRecords records{.current_level = level};
        // The empty result is a lost round worth 40. Even six times that is less than a level
        // costs here, so no level is crossed and current_exp shows the award itself.
        update_player_records(records, {}, kTuning);
        EXPECT_EQ(records.current_exp, 40 * scalar);
    }
}

TEST(Progression, WorkedRoundsRiseALevel) {
    PlayerRecords records;
    EXPECT_EQ(update_player_records(records, {120, true, false}, kTuning), Promotion{});
    EXPECT_EQ(records.current_exp, 160);
    EXPECT_EQ(records.next_level_exp, 400);

    // This win earns 200 plus the bonus of 200. With the 160 already held that makes 560, and
    // paying 400 for level 1 leaves 160 again.
    EXPECT_EQ(update_player_records(records, {0, true, true}, kTuning),
              (Promotion{.is_level_up = true}));
    EXPECT_EQ(records.current_level, 2);
    EXPECT_EQ(records.current_exp, 160);
    EXPECT_EQ(records.next_level_exp, 600);
    EXPECT_EQ(records.total_winning_rounds, 2);
    // The second win came with a total of 0, so the best score stays at that of the first.
    EXPECT_EQ(records.best_winning_score, 120);
}

TEST(Progression, ExactlyEnoughRisesALevelAndSeveralMayRiseAtOnce) {
    // 200 held and 200 earned meet the cost of 400 exactly, which is enough to rise and leaves
    // nothing over.
    PlayerRecords exact{.current_exp = 200};
    update_player_records(exact, {0, true, false}, kTuning);
    EXPECT_EQ(exact.current_level, 2);
    EXPECT_EQ(exact.current_exp, 0);

    PlayerRecords twice{.current_exp = 900};
    EXPECT_TRUE(update_player_records(twice, {0, true, true}, kTuning).is_level_up);
    EXPECT_EQ(twice.current_level, 3);
    // 1300 pays for level 1 at 400 and level 2 at 600 in the same update; the 300 left is short of
    // the 800 for level 3.
    EXPECT_EQ(twice.current_exp, 900 + 400 - 400 - 600);
    EXPECT_EQ(twice.next_level_exp, 800);
}

TEST(Progression, TitlesComeAtLevelTenAndEveryDoubling) {
    // Level 9 costs 2000, so the 40 of a lost round lifts 1990 past it to level 10, where the
    // first title is due.
    PlayerRecords records{.current_level = 9, .current_exp = 1990};
    EXPECT_EQ(update_player_records(records, {}, kTuning),
              (Promotion{.is_level_up = true, .is_title_level_up = true}));
    EXPECT_EQ(records.current_title_level, 1);

    // Level 19 has not reached the second title, yet the record already holds the third. The
    // update must not take a title away.
    PlayerRecords kept{.current_level = 19, .current_title_level = 3};
    EXPECT_FALSE(update_player_records(kept, {}, kTuning).is_title_level_up);
    EXPECT_EQ(kept.current_title_level, 3);
}

TEST(Progression, RecordsMoveOnlyOnAStrictlyHigherTotal) {
    PlayerRecords records{.best_winning_score = 120, .worst_losing_score = 60};
    // Equal totals still count as rounds won and lost, but leave the best and worst scores as they
    // were. The 61 further down beats 60 and moves the record.
    update_player_records(records, {120, true, false}, kTuning);
    update_player_records(records, {60, false, false}, kTuning);
    EXPECT_EQ(records.best_winning_score, 120);
    EXPECT_EQ(records.worst_losing_score, 60);
    EXPECT_EQ(records.total_winning_rounds, 1);
    EXPECT_EQ(records.total_losing_rounds, 1);
    update_player_records(records, {61, false, false}, kTuning);
    EXPECT_EQ(records.worst_losing_score, 61);
}

TEST(Progression, Formulas) {
    EXPECT_EQ(calculate_total_score({30, 20, 2}), 110);
    EXPECT_EQ(calculate_total_score({0, 0, 1}), 0);
    // The cost starts at 400 and grows by 200 a level: 400 + 9 * 200 = 2200.
    EXPECT_EQ(calculate_next_level_exp(10, kTuning), 2200);
    // A base of zero or less is not used as it stands; level 1 still costs 400.
    EXPECT_EQ(calculate_next_level_exp(1, {.base_level_exp = 0}), 400);
    EXPECT_EQ(calculate_next_level_exp(1, {.base_level_exp = -5}), 400);
    for (const auto& [level, rounds] : std::to_array<std::pair<std::int64_t, std::int64_t>>(
             {{1, 11}, {2, 11}, {5, 12}, {10, 13}, {20, 16}, {100, 25}})) {
        EXPECT_EQ(desired_levelup_rounds(level), rounds) << level;
    }
    // Each of the three scores has its own ceiling.
    EXPECT_EQ(capped({240, 90, 12}), (RoundScores{200, 80, 10}));
}

TEST(Progression, RecordArithmeticHoldsBetweenZeroAndTheLargestRecord) {
    constexpr std::int64_t kHuge = std::numeric_limits<std::int64_t>::max();
    EXPECT_EQ(record_sum(kMaxRecord, 1), kMaxRecord);
    EXPECT_EQ(record_sum(kHuge, kHuge), kMaxRecord);
    // A negative operand counts as zero before the sum is made, so the result is 3, and not -2
    // raised to 0.
    EXPECT_EQ(record_sum(-5, 3), 3);
    EXPECT_EQ(record_sum(40, 2), 42);
    EXPECT_EQ(record_product(kHuge, kHuge), kMaxRecord);
    // The product is 2 to the power 54, which fits the type, so the limit must hold even where
    // nothing overflows.
    EXPECT_EQ(record_product(std::int64_t{1} << 27, std::int64_t{1} << 27), kMaxRecord);
    EXPECT_EQ(record_product(kHuge, 0), 0);
    EXPECT_EQ(record_product(-7, 3), 0);
    EXPECT_EQ(record_product(6, 7), 42);
    EXPECT_EQ(calculate_next_level_exp(kHuge, kTuning), kMaxRecord);
    EXPECT_EQ(calculate_next_level_exp(1, {.base_level_exp = std::int64_t{1} << 62}), kMaxRecord);
}

// Records and tuning at or beyond the top, as a server might send them: a round still ends, and
// every record stays a number that the server and the window can take.
TEST(Progression, ARoundOnRecordsAtTheTopKeepsThemWithinRange) {
    constexpr std::int64_t kHuge = std::numeric_limits<std::int64_t>::max();
    const PlayerRecords top{kMaxRecord, kMaxRecord, kMaxRecord, kMaxRecord,
                            kMaxRecord, kMaxRecord, kMaxRecord, kMaxRecord};
    // These values lie next to the end of the type, where plain addition of a large award would
    // overflow before any limit could be applied.
    const PlayerRecords beyond{kHuge - 1, kHuge - 49, kHuge, kHuge, kHuge, kHuge, kHuge, kHuge};
    const Tuning huge{.base_level_exp = std::int64_t{1} << 62,
                      .exp_additional_max = std::int64_t{1} << 62,
                      .exp_bonus = std::int64_t{1} << 62};
    // The case at level 1 with kMaxRecord experience can pay for a great many levels at once, and
    // the update must still come to an end.
    for (const auto& [records, tuning] : std::to_array<std::pair<PlayerRecords, Tuning>>({
             {top, kTuning},
             {top, huge},
             {beyond, huge},
             {{.current_exp = kMaxRecord}, kTuning},
             {{.current_level = 3, .current_exp = kMaxRecord - 10}, {.exp_bonus = kMaxRecord}},
         })) {
        for (const bool won : {true, false}) {
            SCOPED_TRACE(testing::Message() << records.current_level << " " << won);
            // Works on a copy, because the same starting record serves both the win and the loss
            // and is read again below.
            PlayerRecords updated = records;
            update_player_records(updated, {kHuge, won, true}, tuning);
            for (const std::int64_t value :
                 {updated.current_level, updated.current_exp, updated.next_level_exp,
                  updated.current_title_level, updated.total_winning_rounds,
                  updated.total_losing_rounds, updated.best_winning_score,
                  updated.worst_losing_score}) {
                EXPECT_GE(value, 0);
                EXPECT_LE(value, kMaxRecord);
            }
            // No level that could be paid for is left waiting after an update.
            EXPECT_LT(updated.current_exp, updated.next_level_exp);
            // A level never falls, except that one beyond the limit is brought down to it, hence
            // the minimum.
            EXPECT_GE(updated.current_level, std::min(records.current_level, kMaxRecord));
        }
    }
}

}  // namespace
}  // namespace quenvalor::game
