/*
 * Turns Python values, errors and numbers into UTF-8, and cuts outside text to a length for the
 * screen. Limits count characters, found by their first byte, not bytes. The `shown` overloads end
 * in the one that takes UTF-8, which cuts first and then puts spaces for the breaks. KeptText goes
 * another way: it holds lone surrogates, which `shown` turns into "?", until `whole` gives them
 * back to Python.
 */
#include "bridge/text.h"

#include <algorithm>

#include "bridge/record.h"

namespace quenvalor::bridge {

std::string to_text(nb::handle value) {
    // A file name can hold lone surrogates, which UTF-8 has no form for.
    const auto bytes = Object(nb::str(value)).call<nb::bytes>("encode", "utf-8", "replace");
    return {bytes.c_str(), bytes.size()};
}

std::string to_text(const std::exception& error) {
    const auto* python_error = dynamic_cast<const nb::python_error*>(&error);
    return python_error ? to_text(python_error->value()) : error.what();
}

std::string to_text(double number) {
    return to_text(nb::float_(number));
}

// The search goes on past each filled gap, so a "{}" inside a value stays: "{} of {}" with "{}"
// and "3" gives "{} of 3". Values left over are dropped, and gaps left over stay as they are.
std::string fill_with(std::string_view pattern, std::initializer_list<std::string> values) {
    constexpr std::string_view kGap = "{}";
    std::string text;
    for (const std::string& value : values) {
        const std::size_t gap = pattern.find(kGap);
        if (gap == std::string_view::npos) break;
        text.append(pattern.substr(0, gap)).append(value);
        pattern.remove_prefix(gap + kGap.size());
    }
    return text.append(pattern);
}

std::string strip(std::string_view text) {
    return Object(nb::cast(text)).call<std::string>("strip");
}

namespace {

bool begins_character(unsigned char byte) {
    return (byte & 0xC0U) != 0x80U;
}

// C0 controls and DEL are one byte each; the C1 controls are C2 80 to C2 9F, and the line and
// paragraph separators U+2028 and U+2029 are E2 80 A8 and E2 80 A9.
std::size_t break_at(std::string_view text, std::size_t at) {
    // Past the end reads as 0, so a sequence cut short there matches no longer break and `text` is
    // not overrun.
    const auto byte = [&](std::size_t offset) {
        return at + offset < text.size() ? static_cast<unsigned char>(text[at + offset]) : 0U;
    };
    if (byte(0) < 0x20U || byte(0) == 0x7FU) return 1;
    if (byte(0) == 0xC2U && byte(1) >= 0x80U && byte(1) <= 0x9FU) return 2;
    if (byte(0) == 0xE2U && byte(1) == 0x80U && (byte(2) == 0xA8U || byte(2) == 0xA9U)) return 3;
    return 0;
}

// The first `characters` characters of a str.
Object start_of(nb::handle text, std::size_t characters) {
    Object start =
        nb::steal(PyUnicode_Substring(text.ptr(), 0, static_cast<Py_ssize_t>(characters)));
    if (!start.is_valid()) throw nb::python_error();
    return start;
}

// Each of them a space, so that the text keeps its length in characters.
std::string on_one_line(std::string_view text) {
    std::string line;
    line.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        if (const std::size_t bytes = break_at(text, at)) {
            line += ' ';
            at += bytes;
        } else {
            line += text[at++];
        }
    }
    return line;
}

}  // namespace

std::size_t length(std::string_view text) {
    return std::ranges::count_if(text, begins_character);
}

std::string excerpt(std::string_view text, std::size_t characters) {
    std::size_t seen = 0;
    for (std::size_t at = 0; at < text.size(); ++at) {
        // The count goes up at first bytes alone, so the cut does not split a character: "abcd" at
        // 2 stops at "c" and gives "ab…".
        if (begins_character(static_cast<unsigned char>(text[at])) && seen++ == characters) {
            return std::string(text.substr(0, at)) + "…";
        }
    }
    return std::string(text);
}

std::string shown(std::string_view text, std::size_t characters) {
    // `characters` - 1 below would wrap round at zero.
    if (characters == 0) return "";
    if (length(text) <= characters) return on_one_line(text);
    return on_one_line(excerpt(text, characters - 1));
}

std::string shown(nb::handle value, std::size_t characters) {
    // Only so much of a long text is turned into UTF-8.
    if (nb::isinstance<nb::str>(value) && nb::len(value) > characters) {
        // One character over the limit is kept, so that the next `shown` still finds the text too
        // long and adds "…".
        return shown(to_text(start_of(value, characters + 1)), characters);
    }
    return shown(to_text(value), characters);
}

std::optional<std::string> shown_field(nb::handle record, const char* key, std::size_t characters) {
    const auto value = field(record, key);
    // A number is refused here, since `shown` would turn it into text.
    if (!value || !nb::isinstance<nb::str>(*value)) return std::nullopt;
    return shown(*value, characters);
}

std::optional<KeptText> KeptText::of(nb::handle value, std::size_t characters) {
    if (!nb::isinstance<nb::str>(value)) return std::nullopt;
    Object text = nb::borrow(value);
    if (nb::len(value) > characters) {
        // Cut while still a str, so a lone surrogate counts as one character: "abcdef" at 4 is
        // kept as "abc…".
        text = characters == 0 ? nb::str("") : start_of(value, characters - 1) + nb::str("…");
    }
    const Object bytes = nb::steal(PyUnicode_AsEncodedString(text.ptr(), "utf-8", "surrogatepass"));
    if (!bytes.is_valid()) throw nb::python_error();
    KeptText kept;
    kept.bytes_.assign(PyBytes_AS_STRING(bytes.ptr()), PyBytes_GET_SIZE(bytes.ptr()));
    return kept;
}

nb::str KeptText::whole() const {
    // The same error handler as in `of`: a strict decoding would raise on a lone surrogate.
    const Object text = nb::steal(PyUnicode_DecodeUTF8(
        bytes_.data(), static_cast<Py_ssize_t>(bytes_.size()), "surrogatepass"));
    if (!text.is_valid()) throw nb::python_error();
    return nb::borrow<nb::str>(text);
}

std::string shown(const KeptText& text, std::size_t characters) {
    // Goes through a str because `bytes_` may hold surrogates, which are not valid UTF-8.
    return shown(text.whole(), characters);
}

std::optional<KeptText> kept_field(nb::handle record, const char* key, std::size_t characters) {
    const auto value = field(record, key);
    return value ? KeptText::of(*value, characters) : std::nullopt;
}

}  // namespace quenvalor::bridge
