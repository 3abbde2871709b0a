// Numbers that come from the game server: the profile's, the game parameters', the saved round's
// and the friends' levels. Each is taken only when it is a whole number within what the game can
// use where it enters; anything else reads as the value that stands for a missing one. The ranges
// are all here.
#pragma once

#include <cmath>
#include <cstdint>
#include <optional>

#include "bridge/python.h"
#include "bridge/record.h"
#include "game/progression.h"
#include "rules/card.h"

namespace quenvalor::services {

struct Range {
    std::int64_t least = 0;
    std::int64_t most = 0;
};

// Records, experience, the login streak, load counts, the experience tuning and a friend's level.
inline constexpr Range kRecordRange{0, game::kMaxRecord};
// The experience step per level: the level-up loop takes at least this much on each pass.
inline constexpr Range kBaseLevelExpRange{1, game::kMaxRecord};
// The most finished tricks that the history may offer: a round has one for each card of a hand.
inline constexpr Range kTricksToShowRange{0, static_cast<std::int64_t>(rules::kHandSize)};
// The friends' heartbeat period in seconds: at least one, at most ten minutes.
inline constexpr Range kHeartbeatRange{1, 600};
// The attackers' points that a saved round resumes with.
inline constexpr Range kSavedPointsRange{0, rules::kTotalPoints};

// The value when it is a whole number within the range (a float such as 7.0 counts, a truth value
// does not); nothing otherwise.
inline std::optional<std::int64_t> whole_number_in(nb::handle value, Range range) {
    if (nb::isinstance<nb::bool_>(value)) return std::nullopt;
    std::optional<std::int64_t> number;
    if (nb::isinstance<nb::float_>(value)) {
        // Compared as a double first: a cast of one beyond 64 bits would be undefined.
        const double real = nb::cast<double>(value);
        if (std::isfinite(real) && real == std::floor(real) &&
            real >= static_cast<double>(range.least) && real <= static_cast<double>(range.most)) {
            number = static_cast<std::int64_t>(real);
        }
    } else {
        // An integer beyond 64 bits does not convert, and reads as none.
        number = bridge::value_of<std::int64_t>(value);
    }
    if (!number || *number < range.least || *number > range.most) return std::nullopt;
    return number;
}

// The record's number under the key, or `fallback` when the record lacks it or it is no whole
// number within the range.
inline std::int64_t number_field(nb::handle record, const char* key, Range range,
                                 std::int64_t fallback) {
    const auto value = bridge::field(record, key);
    return (value ? whole_number_in(*value, range) : std::nullopt).value_or(fallback);
}

}  // namespace quenvalor::services
