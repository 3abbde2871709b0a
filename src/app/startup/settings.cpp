/*
 * Converts the player's settings between the stored dictionary and the Settings struct, and looks
 * up themes by name. Reading starts from a Settings full of defaults, and each reader overwrites
 * its part only with a value it can use, so one bad entry does not spoil the others. load_settings
 * and save_settings go through the Python module localvault, which finds, reads and writes the
 * file. A load that finds no usable dictionary saves the defaults at once.
 */
#include "app/startup/settings.h"

#include <algorithm>

#include "bridge/log.h"
#include "bridge/record.h"
#include "bridge/text.h"

namespace quenvalor::app {
namespace {

using bridge::Import;
using bridge::Object;
using bridge::read_field;

constexpr Import localvault{"Quen5Code.localvault"};

nb::list to_list(const AvatarFiles& files) {
    nb::list list;
    for (const std::string& file : files)
        list.append(file);
    return list;
}

// A list of four texts, or nothing. None is allowed for the first, which then takes the default.
void read_avatars(nb::handle record, AvatarFiles& files) {
    const auto given = bridge::field(record, "avatar_files");
    if (!given || !nb::isinstance<nb::list>(*given) || nb::len(*given) != kAvatars) return;
    // Filled as a copy and assigned at the end, so the list is taken whole or not at all: a number
    // in the third place leaves all four files at their defaults.
    AvatarFiles read = files;
    for (std::size_t seat = 0; seat < kAvatars; ++seat) {
        const nb::handle entry = nb::borrow<nb::list>(*given)[seat];
        if (seat == 0 && entry.is_none()) {
            // The empty text stands for "use the default" and is replaced at the end of
            // read_settings.
            read[seat] = "";
        } else if (const auto text = bridge::value_of<std::string>(entry)) {
            read[seat] = *text;
        } else {
            return;
        }
    }
    files = read;
}

// Indexed by the value of AccountSetting, so the order must match the enum. The length follows
// kAccountSettings: a setting added there without a name here would leave a null pointer. The
// names are also what the file stores, so renaming one drops it from files already written.
constexpr std::array<const char*, kAccountSettings.size()> kSettingNames{"language", "avatar",
                                                                         "nickname"};

const char* name_of(AccountSetting setting) {
    return kSettingNames.at(static_cast<std::size_t>(setting));
}

nb::list to_list(const AccountSettings& settings) {
    nb::list names;
    for (const AccountSetting setting : kAccountSettings) {
        if (settings[setting]) names.append(name_of(setting));
    }
    return names;
}

// A list of names, of which those of other settings, and what is no text, are passed over.
void read_unsent(nb::handle record, AccountSettings& unsent) {
    const auto given = bridge::field<nb::list>(record, "unsent_settings");
    if (!given) return;
    for (const nb::handle name : *given) {
        for (const AccountSetting setting : kAccountSettings) {
            // An entry that is no text gives an empty optional, which equals no name. A name given
            // twice just sets the same flag again.
            if (bridge::value_of<std::string>(name) == name_of(setting)) unsent[setting] = true;
        }
    }
}

}  // namespace

const Theme& theme_named(std::string_view name) {
    const auto found = std::ranges::find(THEMES, name, &Theme::name);
    if (found != THEMES.end()) return *found;
    // Dereferenced without a check, so kDefaultTheme must stay the name of an entry in THEMES.
    return *std::ranges::find(THEMES, kDefaultTheme, &Theme::name);
}

Settings read_settings(nb::handle record) {
    Settings settings;
    read_field(record, "language", settings.language);
    read_field(record, "background_theme", settings.background_theme);
    read_avatars(record, settings.avatar_files);
    // A nickname that an older build took whole from the server can be of any length.
    if (auto nickname = bridge::kept_field(record, "nickname", bridge::kStoredNameLength))
        settings.nickname = *nickname;
    read_field(record, "music_file", settings.music_file);
    read_field(record, "music_on", settings.music_on);
    read_field(record, "sound_effect_on", settings.sound_effect_on);
    read_unsent(record, settings.unsent);
    // Runs after read_avatars and covers both None and an empty text in the first place. The other
    // three seats may stay empty.
    if (settings.avatar_files[0].empty()) settings.avatar_files[0] = avatar_files_default[0];
    return settings;
}

nb::dict to_record(const Settings& settings) {
    return bridge::record(
        "language"_a = settings.language, "background_theme"_a = settings.background_theme,
        "avatar_files"_a = to_list(settings.avatar_files), "nickname"_a = settings.nickname.whole(),
        "music_file"_a = settings.music_file, "music_on"_a = settings.music_on,
        "sound_effect_on"_a = settings.sound_effect_on,
        "unsent_settings"_a = to_list(settings.unsent));
}

Settings load_settings() {
    const Object path = localvault.call("params_path");
    if (path.call<bool>("exists")) {
        bridge::root_log.info("Loading params from file: {}", path);
        const Object stored = localvault.call("load_params");
        // A file whose content is no dictionary falls through to the defaults, and the save below
        // then replaces it.
        if (nb::isinstance<nb::dict>(stored)) return read_settings(stored);
    }
    const Settings defaults;
    bridge::root_log.info("No saved params found. Using default params.");
    save_settings(defaults);
    return defaults;
}

void save_settings(const Settings& settings) {
    localvault.call("save_params", to_record(settings));
}

}  // namespace quenvalor::app
