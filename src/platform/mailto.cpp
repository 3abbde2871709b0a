/*
 * Builds mailto: addresses by percent-encoding text byte by byte. One loop does all the encoding,
 * and each caller passes it a predicate naming the bytes to keep. The recipient goes through its
 * own predicate, while subject and body share the encoder that the desktop or iOS function
 * supplies.
 */
#include "platform/mailto.h"

namespace quenvalor::platform {
namespace {

constexpr std::string_view kUnreserved = "-._~";
// "%", "&", "=" and "?" must stay out of this set: a subject "a&b" becomes "a%26b", so it cannot
// start another field of the query.
constexpr std::string_view kRelaxed = " \n!@#$^*()_-+{}[]|:;',./\"<>";
constexpr std::string_view kCutsDesktopAddress = "#\"";
constexpr std::string_view kHexDigits = "0123456789ABCDEF";
constexpr unsigned kNibble = 4;
constexpr unsigned kLowNibble = 0x0FU;

bool is_in(std::string_view set, unsigned char byte) {
    return set.find(static_cast<char>(byte)) != std::string_view::npos;
}

bool is_unreserved(unsigned char byte) {
    const bool is_letter = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z');
    return is_letter || (byte >= '0' && byte <= '9') || is_in(kUnreserved, byte);
}

template <typename Keeps>
std::string percent_encode(std::string_view bytes, Keeps keeps) {
    std::string encoded;
    encoded.reserve(bytes.size());
    for (const char character : bytes) {
        // The index below needs an unsigned value, as a plain char may be negative above 0x7F. The
        // byte 0xC3 gives 0xC and 0x3, so "%C3"; a UTF-8 character of two bytes becomes two such
        // groups.
        const auto byte = static_cast<unsigned char>(character);
        if (keeps(byte)) {
            encoded += character;
        } else {
            encoded += '%';
            encoded += kHexDigits[byte >> kNibble];
            encoded += kHexDigits[byte & kLowNibble];
        }
    }
    return encoded;
}

std::string encode_recipient(std::string_view to) {
    return percent_encode(to,
                          [](unsigned char byte) { return is_unreserved(byte) || byte == '@'; });
}

template <typename Encode>
std::string with_query(const Email& email, Encode encode) {
    // The field names pass through the encoder as well, but consist of letters, which both
    // encoders keep.
    return mailto(email.to) + "?" + encode("subject") + "=" + encode(email.subject) + "&" +
           encode("body") + "=" + encode(email.body);
}

}  // namespace

std::string quote_relaxed(std::string_view bytes, std::string_view safe) {
    return percent_encode(bytes, [safe](unsigned char byte) {
        // "%" is kept only if `safe` lists it, so text that is already encoded gets encoded again:
        // "%20" turns into "%2520".
        return is_unreserved(byte) || is_in(kRelaxed, byte) || is_in(safe, byte);
    });
}

std::string mailto(std::string_view to) {
    return "mailto:" + encode_recipient(to);
}

std::string desktop_mailto(const Email& email) {
    return with_query(email, [](std::string_view text) {
        return percent_encode(text, [](unsigned char byte) {
            // The exclusion wins over the relaxed set, which contains both characters: "#" becomes
            // "%23" and the double quote "%22", while a blank stays a blank.
            const bool is_relaxed = is_in(kRelaxed, byte) && !is_in(kCutsDesktopAddress, byte);
            return is_unreserved(byte) || is_relaxed;
        });
    });
}

// Mail programs on iOS would show a "+" as a plus, so a blank is "%20" as well.
std::string ios_mailto(const Email& email) {
    return with_query(email,
                      [](std::string_view text) { return percent_encode(text, is_unreserved); });
}

}  // namespace quenvalor::platform
