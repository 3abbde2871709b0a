// The two languages, and a text that exists in both.
#pragma once

#include <string>
#include <string_view>

#include "bridge/text.h"

namespace quenvalor::bridge {

enum class Language { English, Chinese };

struct Text {
    std::string_view english;
    std::string_view chinese;

    // The values go in place of the text's "{}"s.
    template <typename... Values>
    [[nodiscard]] std::string in(Language language, const Values&... values) const {
        return fill(language == Language::Chinese ? chinese : english, values...);
    }
};

// How a language is named in the settings, and how towards the server.
inline constexpr Text kLanguageCode{"ENG", "CHN"};
inline constexpr Text kServerLanguageCode{"en", "zh-hans"};

// Takes either kind of code. An unknown one means English.
constexpr Language language_of(std::string_view code) {
    const bool is_chinese = code == kLanguageCode.chinese || code == kServerLanguageCode.chinese;
    return is_chinese ? Language::Chinese : Language::English;
}

// Takes the settings' code alone: "CHN" is Chinese, and anything else English.
constexpr Language language_of_setting(std::string_view code) {
    return code == kLanguageCode.chinese ? Language::Chinese : Language::English;
}

}  // namespace quenvalor::bridge
