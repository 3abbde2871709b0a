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

}  // namespace

std::size_t length(std::string_view text) {
    return std::ranges::count_if(text, begins_character);
}

std::string excerpt(std::string_view text, std::size_t characters) {
    std::size_t seen = 0;
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (begins_character(static_cast<unsigned char>(text[at])) && seen++ == characters) {
            return std::string(text.substr(0, at)) + "…";
        }
    }
    return std::string(text);
}

std::string shown(std::string_view text, std::size_t characters) {
    if (characters == 0) return "";
    return length(text) <= characters ? std::string(text) : excerpt(text, characters - 1);
}

std::string shown(nb::handle value, std::size_t characters) {
    // Only so much of a long text is turned into UTF-8.
    if (nb::isinstance<nb::str>(value) && nb::len(value) > characters) {
        const Object start =
            nb::steal(PyUnicode_Substring(value.ptr(), 0, static_cast<Py_ssize_t>(characters) + 1));
        if (!start.is_valid()) throw nb::python_error();
        return shown(to_text(start), characters);
    }
    return shown(to_text(value), characters);
}

std::optional<std::string> shown_field(nb::handle record, const char* key, std::size_t characters) {
    const auto value = field(record, key);
    if (!value || !nb::isinstance<nb::str>(*value)) return std::nullopt;
    return shown(*value, characters);
}

}  // namespace quenvalor::bridge
