// Experience, levels, titles and the win and loss records. Every finished round earns experience:
// more for a win, more again for a large margin or for playing alone. Each level takes a little
// longer than the last, and a new title comes at level 10 and at every doubling after it.
#pragma once

#include <cstdint>

namespace quenvalor::game {

// A bottom can be doubled 25 times, so scores do not fit in 32 bits.
using Score = std::int64_t;

// The attackers win the round with this many points.
inline constexpr Score kWinningScore = 80;

// The largest record or amount of experience: the largest whole number that every JSON reader
// keeps exactly. The records' arithmetic stays between 0 and this, however large its operands.
inline constexpr std::int64_t kMaxRecord = 9'007'199'254'740'991;  // 2^53 - 1

struct PlayerRecords {
    std::int64_t current_level = 1;
    std::int64_t current_exp = 0;  // Gathered within the current level.
    std::int64_t next_level_exp = 150;
    std::int64_t current_title_level = 0;
    std::int64_t total_winning_rounds = 0;
    std::int64_t total_losing_rounds = 0;
    Score best_winning_score = 0;
    Score worst_losing_score = 0;

    bool operator==(const PlayerRecords&) const = default;
};

inline constexpr std::int64_t kDefaultBaseLevelExp = 200;

// The values that the server's game parameters tune, as they stand before any have arrived.
struct Tuning {
    std::int64_t base_level_exp = kDefaultBaseLevelExp;  // Reads as the default unless positive.
    std::int64_t exp_additional_max = 1000;
    std::int64_t exp_bonus = 0;
    std::int64_t max_load_count = 1;
    int num_tricks_to_show = 0;

    bool operator==(const Tuning&) const = default;
};

// What the attackers took. The last two are zero unless they won the last trick.
struct RoundScores {
    Score table_score = 0;
    Score bottom_score = 0;
    std::int64_t last_trick_length = 0;

    bool operator==(const RoundScores&) const = default;
};

// How a round went for the human.
struct RoundResult {
    Score total_attack_score = 0;
    bool is_in_winning_team = false;
    bool is_1v3 = false;
};

struct Promotion {
    bool is_level_up = false;
    bool is_title_level_up = false;

    bool operator==(const Promotion&) const = default;
};

// The scores within the limits that the server accepts.
RoundScores capped(const RoundScores& scores);

// Sums and products of records, each operand taken within 0 and kMaxRecord and the result held
// there: a record at the top stays at the top instead of wrapping round.
std::int64_t record_sum(std::int64_t augend, std::int64_t addend);
std::int64_t record_product(std::int64_t multiplicand, std::int64_t multiplier);

// The points from tricks, plus the bottom's doubled once for each card led to the last trick.
Score calculate_total_score(const RoundScores& scores);

// The experience that completes a level.
std::int64_t calculate_next_level_exp(std::int64_t current_level, const Tuning& tuning);

// The number of rounds that a level is meant to take.
std::int64_t desired_levelup_rounds(std::int64_t level);

// Adds a round's experience and result to the records.
Promotion update_player_records(PlayerRecords& records, const RoundResult& result,
                                const Tuning& tuning);

}  // namespace quenvalor::game
