/*
 * Turns a round's result into experience, levels, titles and win and loss counts.
 * update_player_records() brings the stored records into range, counts the round, scales its award
 * by the level held before it, and then spends the experience on levels. Its additions and
 * multiplications of records go through record_sum() and record_product(), which stop at
 * kMaxRecord. capped() and calculate_total_score() work on the raw scores instead.
 */
#include "game/progression.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "rules/card.h"

namespace quenvalor::game {
namespace {

constexpr RoundScores kServerLimits{
    .table_score = rules::kTotalPoints, .bottom_score = 80, .last_trick_length = 10};

constexpr std::int64_t kLevelsOfFirstTitle = 5;

// A won attack earns more for each further 40 points; a won defence, the fewer points it gave up.
std::int64_t winning_exp(Score total) {
    // Whole-number division makes steps: 80 to 119 points earn 80 * (2 - 1) = 80, and 120 earn
    // 160.
    if (total >= kWinningScore) return 80 * (total / 40 - 1);
    if (total >= 40) return 80;
    if (total >= 5) return 120;
    return 200;
}

// Playing alone adds to a loss as well: a lone win at 120 points gives 160 + 200 = 360, a lone
// loss 40 + 100 = 140.
std::int64_t additional_exp(const RoundResult& result) {
    constexpr std::int64_t kLosingExp = 40;
    constexpr std::int64_t kWonAloneExp = 200;
    constexpr std::int64_t kLostAloneExp = 100;
    if (result.is_in_winning_team) {
        return winning_exp(result.total_attack_score) + (result.is_1v3 ? kWonAloneExp : 0);
    }
    return kLosingExp + (result.is_1v3 ? kLostAloneExp : 0);
}

// Scales awards so that a high level still takes about its desired number of rounds.
std::int64_t exp_scalar(std::int64_t level, const Tuning& tuning) {
    constexpr double kShareFromRounds = 0.6;
    constexpr std::int64_t kTypicalAward = 100;
    const auto needed = static_cast<double>(calculate_next_level_exp(level, tuning));
    const auto earned = static_cast<double>(desired_levelup_rounds(level) * kTypicalAward);
    // At level 1 with a base of 200 this is 0.6 * 400 / 1100, which truncates to 0; the floor of 1
    // keeps the award from vanishing. At level 100 it is 0.6 * 20200 / 2500, so 4.
    return std::max<std::int64_t>(1, static_cast<std::int64_t>(kShareFromRounds * needed / earned));
}

std::int64_t within_records(std::int64_t value) {
    return std::clamp<std::int64_t>(value, 0, kMaxRecord);
}

std::int64_t title_level(std::int64_t level) {
    if (level < kLevelsOfFirstTitle) return 0;
    // The title is the whole base-2 logarithm of the multiple: levels 5 to 9 give 0, 10 to 19 give
    // 1, 20 to 39 give 2.
    const auto multiple = static_cast<std::uint64_t>(level / kLevelsOfFirstTitle);
    return static_cast<std::int64_t>(std::bit_width(multiple)) - 1;
}

void hold_within_records(PlayerRecords& records) {
    for (std::int64_t* field :
         {&records.current_level, &records.current_exp, &records.next_level_exp,
          &records.current_title_level, &records.total_winning_rounds, &records.total_losing_rounds,
          &records.best_winning_score, &records.worst_losing_score}) {
        *field = within_records(*field);
    }
}

// Both score records keep the highest attack total, whichever side the player was on.
void count_round(PlayerRecords& records, const RoundResult& result) {
    if (result.is_in_winning_team) {
        records.total_winning_rounds = record_sum(records.total_winning_rounds, 1);
        records.best_winning_score =
            std::max(records.best_winning_score, result.total_attack_score);
    } else {
        records.total_losing_rounds = record_sum(records.total_losing_rounds, 1);
        records.worst_losing_score =
            std::max(records.worst_losing_score, result.total_attack_score);
    }
}

}  // namespace

RoundScores capped(const RoundScores& scores) {
    // Taking a member pointer pairs each score with its own limit: a last_trick_length of 12
    // becomes 10, and a negative score becomes 0.
    const auto within = [&](auto field) {
        return std::clamp<std::int64_t>(scores.*field, 0, kServerLimits.*field);
    };
    return {.table_score = within(&RoundScores::table_score),
            .bottom_score = within(&RoundScores::bottom_score),
            .last_trick_length = within(&RoundScores::last_trick_length)};
}

std::int64_t record_sum(std::int64_t augend, std::int64_t addend) {
    // Both lie within 2^53, so their sum cannot overflow.
    return std::min(within_records(augend) + within_records(addend), kMaxRecord);
}

std::int64_t record_product(std::int64_t multiplicand, std::int64_t multiplier) {
    const auto left = within_records(multiplicand);
    const auto right = within_records(multiplier);
    if (left == 0 || right == 0) return 0;
    // Dividing first finds an excess without computing a product that could overflow. The zero
    // test above also keeps this division valid.
    return right > kMaxRecord / left ? kMaxRecord : left * right;
}

Score calculate_total_score(const RoundScores& scores) {
    // The length must lie within 0 to 62 for the shift and the cast to hold. With 40 from tricks,
    // a bottom of 10 and a length of 2, the total is 40 + 10 * 4 = 80.
    const auto doubling = std::uint64_t{1} << static_cast<unsigned>(scores.last_trick_length);
    return scores.table_score + scores.bottom_score * static_cast<Score>(doubling);
}

std::int64_t calculate_next_level_exp(std::int64_t current_level, const Tuning& tuning) {
    // A base of zero or less falls back to the default, so a level always costs something.
    const auto base = tuning.base_level_exp > 0 ? tuning.base_level_exp : kDefaultBaseLevelExp;
    return record_product(base, record_sum(current_level, 1));
}

std::int64_t desired_levelup_rounds(std::int64_t level) {
    constexpr double kGrowth = 0.6;
    constexpr std::int64_t kFewestRounds = 10;
    // A negative level counts as 0, since a negative number has no real fractional power. Level 10
    // gives 3.98, cut to 3, plus 10: 13 rounds.
    const double grown = std::pow(std::max(static_cast<double>(level), 0.0), kGrowth);
    return static_cast<std::int64_t>(grown) + kFewestRounds;
}

Promotion update_player_records(PlayerRecords& records, const RoundResult& result,
                                const Tuning& tuning) {
    hold_within_records(records);
    const RoundResult counted{.total_attack_score = within_records(result.total_attack_score),
                              .is_in_winning_team = result.is_in_winning_team,
                              .is_1v3 = result.is_1v3};
    count_round(records, counted);

    // The maximum limits only the round's own award; the bonus comes on top of it.
    const auto award =
        record_sum(std::min(additional_exp(counted), within_records(tuning.exp_additional_max)),
                   tuning.exp_bonus);
    records.current_exp = record_sum(
        records.current_exp, record_product(award, exp_scalar(records.current_level, tuning)));
    // Worked out afresh so that the loop compares against the current tuning, not the stored
    // threshold.
    records.next_level_exp = calculate_next_level_exp(records.current_level, tuning);

    // Each pass takes a whole level's experience away, at least the base, so the loop ends.
    Promotion promotion;
    // With a base of 200, level 1 and 1100 experience: 400 goes for level 2 and 600 for level 3,
    // and the 100 left is short of 800.
    while (records.current_exp >= records.next_level_exp) {
        records.current_exp -= records.next_level_exp;
        records.current_level = record_sum(records.current_level, 1);
        records.next_level_exp = calculate_next_level_exp(records.current_level, tuning);
        promotion.is_level_up = true;
    }
    // A title only rises; a stored one above what the level gives is kept.
    if (const auto title = title_level(records.current_level);
        title > records.current_title_level) {
        records.current_title_level = title;
        promotion.is_title_level_up = true;
    }
    return promotion;
}

}  // namespace quenvalor::game
