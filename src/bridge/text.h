// Putting values into text. All text is UTF-8.
#pragma once

#include <concepts>
#include <exception>
#include <initializer_list>
#include <string>
#include <string_view>

#include "bridge/python.h"

namespace quenvalor::bridge {

// What Python's `str` would give. An exception gives its message alone.
std::string to_text(nb::handle value);
std::string to_text(const std::exception& error);
std::string to_text(double number);
inline std::string to_text(std::string_view text) {
    return std::string(text);
}
template <std::integral T>
std::string to_text(T number) {
    if constexpr (std::same_as<T, bool>) return number ? "True" : "False";
    return std::to_string(number);
}

std::string fill_with(std::string_view pattern, std::initializer_list<std::string> values);

// Puts each value in place of the next "{}".
template <typename... Values>
std::string fill(std::string_view pattern, const Values&... values) {
    return fill_with(pattern, {to_text(values)...});
}

// Without white space at either end, the ideographic space and its like included.
std::string strip(std::string_view text);

// The number of characters, not of bytes.
std::size_t length(std::string_view text);

// The first `characters` characters of the text, followed by "…" when that is not all of it.
std::string excerpt(std::string_view text, std::size_t characters);

}  // namespace quenvalor::bridge
