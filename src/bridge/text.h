// Putting values into text. All text is UTF-8.
#pragma once

#include <concepts>
#include <exception>
#include <initializer_list>
#include <optional>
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

// Texts from outside the game, as the screen takes them. Kivy's text layout raises on a character
// that UTF-8 has no form for, and its wrapping takes time quadratic in the length of an unbroken
// word (10,000 characters 0.22 s, 40,000 2.9 s), so each is cut to a length that no real one nears.
// Every one of them shows on one line, where SDL ends the text at a NUL, a line break pushes the
// rest out of its place and the other controls show as boxes or nothing.
inline constexpr std::size_t kNameLength = 64;  // A nickname: what a seat label shows.
// A nickname as the game keeps it and sends it back: far above any real one.
inline constexpr std::size_t kStoredNameLength = 256;
inline constexpr std::size_t kAddressLength = 254;  // The longest e-mail address there can be.
inline constexpr std::size_t kMessageLength = 300;  // A server's message or complaint.
// A server's text on a line across the window, the table's message line or the log-in form's: in
// a window of 800 by 600, 60 Chinese characters took 720 of its 800 pixels, 60 Latin letters 420.
inline constexpr std::size_t kLineLength = 60;

// The text with at most `characters` characters, each control, line separator or paragraph
// separator a space: a longer one is its first `characters` - 1 and "…".
std::string shown(std::string_view text, std::size_t characters);
// `to_text` of the value, shown so: what UTF-8 cannot hold reads as "?".
std::string shown(nb::handle value, std::size_t characters);
// The record's text under the key, shown so; nothing when the record lacks it or it is no text.
std::optional<std::string> shown_field(nb::handle record, const char* key, std::size_t characters);

// A text from outside kept as it came, so that what the game sends back is what it was given: a
// lone surrogate, which JSON can carry and UTF-8 has no form for, stays one. It reaches the screen
// through `shown` alone.
class KeptText {
public:
    KeptText() = default;
    // A text of the game's own, in UTF-8.
    explicit KeptText(std::string_view text) : bytes_(text) {}

    // A str of at most `characters` characters, a longer one cut as `shown` cuts it; nothing when
    // the value is no str.
    static std::optional<KeptText> of(nb::handle value, std::size_t characters);
    // The text itself, for Python.
    [[nodiscard]] nb::str whole() const;
    [[nodiscard]] bool empty() const { return bytes_.empty(); }

    bool operator==(const KeptText&) const = default;

private:
    std::string bytes_;  // UTF-8, with each lone surrogate in the three bytes of "surrogatepass".
};

std::string shown(const KeptText& text, std::size_t characters);
// The record's text under the key, kept so; nothing when the record lacks it or it is no text.
std::optional<KeptText> kept_field(nb::handle record, const char* key, std::size_t characters);

}  // namespace quenvalor::bridge
