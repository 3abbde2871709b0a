// The application's state, owned by one object: the environment's settings, what the start found
// out about the machine, the player's settings and records, the texts of the language, the sizes
// of the table and the notices of the start, and the game with what it sees of the world. It is
// made while the module is imported and lives until the process ends. The UI thread owns it; the
// start-up thread writes only before it posts the table, and the round thread reaches it only
// through the player's account.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "app/round/player.h"
#include "app/startup/config.h"
#include "app/startup/settings.h"
#include "app/startup/texts.h"
#include "app/table/metrics.h"
#include "app/table/view.h"
#include "bridge/language.h"
#include "bridge/python.h"
#include "bridge/threads.h"
#include "game/game.h"
#include "game/pace.h"
#include "game/progression.h"
#include "platform/platform.h"
#include "rules/card.h"

namespace quenvalor::app {

struct Machine {
    std::string platform;  // Kivy's name for it.
    platform::System system = platform::System::Desktop;
    platform::DeviceType device_type = platform::DeviceType::Desktop;
    bool is_mobile = false;
    bool no_audio_driver = false;  // Sounds are neither loaded nor played.
    std::string app_version = "1.0";
};

// Paths of the assets, as texts.
struct Assets {
    std::string base;
    std::string font_regular, font_bold;
    std::string icon_file, splash_logo, empty_image, card_back;

    // Logs a warning when the file is missing, and gives the path all the same.
    [[nodiscard]] static std::string find(std::string_view relative);
    [[nodiscard]] std::string image(std::string_view name) const;
    // A picture of the avatars folder, by its name or the last part of a path; a web address stays
    // as it is.
    [[nodiscard]] std::string avatar(const std::string& source) const;
    // Cards face up: the rank, the suit's digit and ".png"; a joker is its kind alone.
    [[nodiscard]] std::string card(rules::Card card) const;
    // The called suit's or the trump's icon; the blank icon while there is none.
    [[nodiscard]] std::string suit_icon(std::optional<rules::Suit> suit) const;
};

struct Addresses {
    std::string site_base_url;    // The web site, for its pages and for invitations.
    std::string api_base_url;     // The game server.
    std::string app_version_url;  // The version that the site offers.
};

// What the start tells the player.
struct Notices {
    std::string internet_message;  // On the splash screen.
    std::string app_version_msg;   // The table's first message, before the next one.
    std::string exp_award_msg;     // The table's first message when there is no version notice.
};

// What the game reads, shows, keeps and sends of the account belongs to one log-in. Every log-in
// and every log-out begins another, and an answer to a call of one that has ended belongs to
// nobody here: it is dropped.
struct Session {
    bool is_logged_in = false;
    // Counts the log-ins and log-outs of the run.
    std::uint64_t login = 0;
    // The records came from the account, or it is new: only then may they go up over its own.
    bool records_from_account = false;
    // A profile of this log-in has been read: the settings that it left are the account's own.
    bool has_profile = false;
    // Which of the player's settings may go up over the account's own: each one that the game read
    // from the account, or that the player changed once logged in. After a log-in whose profile
    // never came, the others are the game's own values, and sending them would overwrite the
    // account's.
    AccountSettings settings_for_account;
    // The player's changes of each of those settings in this log-in, counted, so that a profile
    // asked for before one of them is known to be older than it.
    AccountFields<std::uint32_t> changes;
    bool is_connected = false;  // As the probe found it at the start.
    std::string install_id;

    // A log-in begins, or a log-out leaves none: nothing of the last one's is this one's.
    void begin();
};

// A profile as it was asked for: under which log-in, and after how many changes of each setting.
struct ProfileAsk {
    std::uint64_t login = 0;
    AccountFields<std::uint32_t> changes;
};

class Shell {
public:
    Config config;
    Machine machine;
    Assets assets;
    Addresses addresses;
    Settings settings;
    // The theme shown. The settings take it only from the settings popup's Apply and Default, so
    // that a theme only tried there is not saved by the next save of another kind.
    std::string background_theme{kDefaultTheme};
    game::PlayerRecords player_records;
    game::Tuning tuning;
    LanguageTexts texts;
    SizeConstants sizes{};
    TableMetrics metrics{};
    Notices notices;
    Session session;

    // The service objects, which Python code shares.
    bridge::Object token_manager;
    bridge::Object api_client;

    bridge::Threads threads;
    TableView table{*this};
    PlayerAccount account{*this};
    game::SteadyPace pace;
    game::Game game{table, pace, account};

    [[nodiscard]] bridge::Language language() const {
        return bridge::language_of(settings.language);
    }
    [[nodiscard]] const Theme& theme() const { return theme_named(background_theme); }
    [[nodiscard]] std::string text(const bridge::Text& text) const { return text.in(language()); }
};

// Made once, while the module is imported. It is never destroyed, since the Python objects in it
// may not be released after the interpreter.
Shell& make_shell();
Shell& shell();

}  // namespace quenvalor::app
