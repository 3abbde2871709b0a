// Dictionaries at the edges: settings files, JSON bodies, keyword arguments. What comes from
// outside may have any shape, so reading never throws.
#pragma once

#include <optional>
#include <type_traits>

#include "bridge/python.h"

namespace quenvalor::bridge {

// record("email"_a = email, "lang"_a = "en")
template <typename... Entries>
nb::dict record(Entries&&... entries) {
    return nb::borrow<nb::dict>(nb::handle(&PyDict_Type)(std::forward<Entries>(entries)...));
}

// The value as a T; empty when it is None or of another type. Nothing is coerced, except that a
// whole number is also a double.
template <typename T>
std::optional<T> value_of(nb::handle value) {
    const bool may_convert = std::is_floating_point_v<T> && PyLong_CheckExact(value.ptr());
    T result{};
    if (value.is_none() || !nb::try_cast(value, result, may_convert)) return std::nullopt;
    return result;
}

// Empty as well when `record` is no dictionary or lacks the key.
template <typename T = Object>
std::optional<T> field(nb::handle record, const char* key) {
    if (!nb::isinstance<nb::dict>(record)) return std::nullopt;
    return value_of<T>(nb::borrow<nb::dict>(record).get(key, nb::none()));
}

// Leaves `target` as it is when the field is missing or ill-typed.
template <typename T>
void read_field(nb::handle record, const char* key, T& target) {
    if (auto value = field<T>(record, key)) target = std::move(*value);
}

}  // namespace quenvalor::bridge
