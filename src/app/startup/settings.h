// The player's settings, kept in the data directory between runs, and the five colour themes that
// one of them chooses. A setting that the file lacks, or holds in the wrong type, reads as its
// default; the others are kept as they were stored.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "bridge/kivy.h"
#include "bridge/python.h"
#include "bridge/text.h"

namespace quenvalor::app {

using bridge::Colour;

struct Theme {
    std::string_view name;
    Colour window_bg;          // The window and every popup.
    Colour window_text_color;  // Plain texts and titles.
    Colour button_bg;
    Colour bn_text_color;  // The texts on buttons.
};

inline constexpr std::array<Theme, 5> THEMES{{
    {"Morning", {0.85, 0.9, 0.85, 1}, {0.1, 0.1, 0.1, 1}, {0.3, 0.5, 0.3, 1}, {0.9, 0.1, 0.1, 1}},
    {"Noon", {0.85, 0.95, 1, 1}, {0.1, 0.1, 0.1, 1}, {0.3, 0.6, 0.7, 1}, {0.9, 0.1, 0.1, 1}},
    {"Afternoon",
     {0.55, 0.5, 0.45, 1},
     {0.9, 0.9, 0.9, 1},
     {0.45, 0.35, 0.25, 1},
     {0.9, 0.9, 0.9, 1}},
    {"Evening", {0.9, 0.9, 1, 1}, {0.1, 0.1, 0.1, 1}, {0.2, 0.4, 0.7, 1}, {0.9, 0.9, 0.1, 1}},
    {"Night", {0.4, 0.4, 0.4, 1}, {0.9, 0.9, 0.9, 1}, {0.4, 0.4, 0.3, 1}, {1, 1, 1, 1}},
}};
inline constexpr std::string_view kDefaultTheme = "Afternoon";

// The theme of that name, or the default theme for a name that is none.
const Theme& theme_named(std::string_view name);

inline constexpr std::size_t kAvatars = 4;
using AvatarFiles = std::array<std::string, kAvatars>;

// By seat: the human, then the right, top and left.
inline const AvatarFiles avatar_files_default{"avatar_47.png", "avatar_22.png", "avatar_48.png",
                                              "avatar_26.png"};

inline constexpr const char* SOUND_FILE_EXT = ".ogg";

// The settings that the player's account keeps too.
enum class AccountSetting { Language, Avatar, Nickname };
inline constexpr std::array kAccountSettings{AccountSetting::Language, AccountSetting::Avatar,
                                             AccountSetting::Nickname};

// One T for each of them.
template <typename T>
struct AccountFields {
    T language{};
    T avatar{};
    T nickname{};

    [[nodiscard]] T& operator[](AccountSetting setting) {
        switch (setting) {
            case AccountSetting::Language: return language;
            case AccountSetting::Avatar: return avatar;
            case AccountSetting::Nickname: break;
        }
        return nickname;
    }
    [[nodiscard]] const T& operator[](AccountSetting setting) const {
        return const_cast<AccountFields&>(*this)[setting];
    }

    bool operator==(const AccountFields&) const = default;
};

// Which of them: each one that is true.
using AccountSettings = AccountFields<bool>;
inline constexpr AccountSettings kEveryAccountSetting{true, true, true};

// The settings file's "params".
struct Settings {
    std::string language = "ENG";
    std::string background_theme{kDefaultTheme};
    // Entry 0 may be the web address of the player's avatar on the server.
    AvatarFiles avatar_files = avatar_files_default;
    // As the server or the player gave it, up to `bridge::kStoredNameLength` characters. The screen
    // shows `shown_nickname()`.
    bridge::KeptText nickname{"Player"};
    std::string music_file = std::string("bgmusic/bg_music") + SOUND_FILE_EXT;  // In the assets.
    bool music_on = false;
    bool sound_effect_on = true;
    // The player's changes, made while logged in, that the account has not taken yet: they stay
    // on this device, over any profile that comes, and go up with every push until one is taken.
    // The file keeps them as "unsent_settings", a list of their names, so that a start that
    // restores the log-in keeps them too.
    AccountSettings unsent;

    // The nickname as a seat, a field or a greeting shows it.
    [[nodiscard]] std::string shown_nickname() const {
        return bridge::shown(nickname, bridge::kNameLength);
    }

    bool operator==(const Settings&) const = default;
};

// Anything that is not a record, a record that lacks some settings, or has some of another type:
// those read as their defaults. An empty first avatar becomes the default one.
Settings read_settings(nb::handle record);
nb::dict to_record(const Settings& settings);

// Reads the settings file, or writes one with the defaults when there is none that can be read.
Settings load_settings();
void save_settings(const Settings& settings);

}  // namespace quenvalor::app
