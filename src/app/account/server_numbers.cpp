#include "app/account/server_numbers.h"

#include <cmath>

#include "bridge/record.h"

namespace quenvalor::app::account {

std::optional<std::int64_t> whole_number_in(nb::handle value, Range range) {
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

std::int64_t number_field(nb::handle record, const char* key, Range range, std::int64_t fallback) {
    const auto value = bridge::field(record, key);
    return (value ? whole_number_in(*value, range) : std::nullopt).value_or(fallback);
}

}  // namespace quenvalor::app::account
