/*
 * Keeps the settings, records and tuning held in the shell in step with the player's account on
 * the server. A profile comes in as a dictionary together with an ask taken before it was
 * requested, which decides whether it still counts and which settings it may replace. At the start
 * the settings are copied first, then the records, and the log-in day is counted last, because its
 * bonus is added to the records just copied. Local values go back up through the profile settings
 * and the game progress. Some of this may run off the UI thread, so work that can touch the window
 * is posted to that thread.
 */
#include "app/account/profile_sync.h"

#include <array>
#include <chrono>
#include <cstdio>

#include "app/account/session.h"
#include "app/avatars.h"
#include "app/dialogs/settings_popup.h"
#include "app/shell.h"
#include "app/table/switches.h"
#include "bridge/clock.h"
#include "bridge/log.h"
#include "bridge/record.h"
#include "bridge/text.h"
#include "services/http.h"
#include "services/server_numbers.h"
#include "services/serverlink.h"

namespace quenvalor::app::account {
namespace {

using bridge::Import;
using bridge::Object;
using bridge::root_log;
using bridge::Text;
using game::PlayerRecords;
using services::kBaseLevelExpRange;
using services::kHeartbeatRange;
using services::kRecordRange;
using services::kTricksToShowRange;
using services::number_field;
using services::whole_number_in;

// Holds the server's game parameters between calls: set_game_parameters writes them there as
// game_params and heartbeat_interval reads them back.
constexpr Import kModule{"Quen5Code.quenvalor"};
// The one profile language that turns the game Chinese; another text, or none, gives English.
constexpr const char* kChineseProfile = "zh-hans";

// The first place takes the streak, the second the bonus, in both languages.
constexpr Text kBonusNotice{"Consecutive login {} days, bonus {} exp awarded!",
                            "连续登录 {} 天，奖励 {} 经验值！"};

// Set by tests alone.
std::optional<std::string> today_for_tests;

using RecordField = std::pair<const char*, std::int64_t PlayerRecords::*>;
// Drives both directions: records_from_profile reads these keys and to_record writes them, so a
// row added here is read and sent. The count must match the rows, since a spare row would hold a
// null key.
constexpr std::array<RecordField, 8> kRecordFields{{
    {"current_level", &PlayerRecords::current_level},
    {"current_exp", &PlayerRecords::current_exp},
    {"next_level_exp", &PlayerRecords::next_level_exp},
    {"current_title_level", &PlayerRecords::current_title_level},
    {"total_winning_rounds", &PlayerRecords::total_winning_rounds},
    {"total_losing_rounds", &PlayerRecords::total_losing_rounds},
    {"best_winning_score", &PlayerRecords::best_winning_score},
    {"worst_losing_score", &PlayerRecords::worst_losing_score},
}};

// Text that is there and not empty.
std::optional<std::string> text_field(nb::handle record, const char* key) {
    auto text = bridge::field<std::string>(record, key);
    // An empty text counts as missing, which leaves callers one case to handle instead of two.
    if (text && text->empty()) return std::nullopt;
    return text;
}

// The digits of text[from, from + count), or nothing when one is no digit.
std::optional<int> digits(const std::string& text, std::size_t from, std::size_t count) {
    // Does not check the length itself; the caller makes sure that from + count lies within the
    // text. Signs and spaces are refused too, so "+5" is no number here.
    int number = 0;
    for (std::size_t at = from; at < from + count; ++at) {
        if (text[at] < '0' || text[at] > '9') return std::nullopt;
        number = number * 10 + (text[at] - '0');
    }
    return number;
}

// Accepts a bare date or one followed by a time, whose time is ignored: "2024-03-05T10:00" gives 5
// March, while "2024-03-051" is refused.
std::optional<std::chrono::sys_days> date_of(const std::string& text) {
    constexpr std::size_t kLength = 10;  // YYYY-MM-DD
    // The length is tested first because the tests after it, and the digits below, index up to the
    // tenth character.
    if (text.size() < kLength || text[4] != '-' || text[7] != '-') return std::nullopt;
    if (text.size() > kLength && text[kLength] != 'T' && text[kLength] != ' ') return std::nullopt;
    const auto year = digits(text, 0, 4);
    const auto month = digits(text, 5, 2);
    const auto day = digits(text, 8, 2);
    if (!year || !month || !day) return std::nullopt;
    const std::chrono::year_month_day date{std::chrono::year{*year},
                                           std::chrono::month{static_cast<unsigned>(*month)},
                                           std::chrono::day{static_cast<unsigned>(*day)}};
    // Digits alone do not make a date: 2023-02-30 gets this far and is refused here.
    if (!date.ok()) return std::nullopt;
    return std::chrono::sys_days{date};
}

// Pads month and day with zeros, so that date_of can read the result back.
std::string iso_text(std::chrono::sys_days day) {
    const std::chrono::year_month_day date{day};
    std::array<char, 16> text{};
    (void)std::snprintf(text.data(), text.size(), "%04d-%02u-%02u", static_cast<int>(date.year()),
                        static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
    return text.data();
}

// Fills the places of the settings that a call does not carry.
Object none() {
    return nb::none();
}

void push_avatar(const Shell& shell, const std::string& avatar) {
    (void)services::update_profile_settings(shell.api_client, none(), nb::str(avatar.c_str()),
                                            none(), none(), none());
}

// Whether the server took the day.
bool push_login_date(const Shell& shell, const std::string& day, std::int64_t streak) {
    // The answer matters here, unlike that for the avatar: count_login_day awards the bonus only
    // when the day was taken.
    return services::update_profile_settings(shell.api_client, none(), none(), none(),
                                             nb::str(day.c_str()), nb::int_(streak))
        .is_taken();
}

// The last piece of a path, whichever its separators, as the server may have kept a picture from
// another system.
std::string file_name_of(const std::string& path) {
    std::string mended;
    for (const char c : path) {
        // A "\a" that became a bell in a path written as a literal.
        const bool is_bell = c == '\a' && path.find('\\') != std::string::npos;
        // The bell is mended only where the path also holds a backslash. With a bell between
        // "C:\pics" and "ce.png", the path becomes "C:\pics\ace.png" and the name "ace.png".
        mended += is_bell ? std::string("\\a") : std::string(1, c);
    }
    // Without a separator the search gives npos, and npos + 1 wraps to 0, so a plain name comes
    // back whole. A path that ends in a separator gives an empty name.
    return mended.substr(mended.find_last_of("/\\") + 1);
}

// The profile's avatar, or the one here when the server lacks one, which then goes up; a path
// that the server keeps goes back as a plain name.
void take_avatar(Shell& shell, const nb::dict& profile) {
    std::string avatar_file = text_field(profile, "avatar").value_or("");
    if (avatar_file.empty()) {
        // Slot 0 is the local player's; the built-in default steps in only when that slot is empty
        // as well.
        avatar_file = shell.settings.avatar_files[0].empty() ? avatar_files_default[0]
                                                             : shell.settings.avatar_files[0];
        push_avatar(shell, avatar_file);
        root_log.info("Updating profile avatar to: {}", services::loggable(avatar_file));
    } else {
        root_log.info("Updating local params with avatar file: {}",
                      services::loggable(avatar_file));
    }
    // A web address or a plain name comes back unchanged and is not sent again.
    // "/srv/pics/cat.png" becomes "cat.png", which differs and replaces the path on the server.
    if (const std::string kept = avatar_from_server(avatar_file); kept != avatar_file) {
        avatar_file = kept;
        push_avatar(shell, avatar_file);
        root_log.info("Updating profile avatar to: {}", services::loggable(avatar_file));
    }
    shell.settings.avatar_files[0] = avatar_file;
}

// The daily log-in streak, after the profile has been copied in.
void count_login_day(Shell& shell, const nb::dict& profile) {
    const std::string day = today();
    const std::string last = bridge::field<std::string>(profile, "last_login_date").value_or("");
    // Stays empty both for a missing date and for one that cannot be read; either way the day is
    // stored with a streak of 0 and no bonus.
    const auto days_diff = last.empty() ? std::nullopt : days_between(last, day);
    if (!days_diff) {
        if (!last.empty())
            root_log.warning("The last login date {} is no date.", services::loggable(last));
        (void)push_login_date(shell, day, 0);
        return;
    }
    root_log.debug("Last login date: {}, today: {}, days diff: {}", last.substr(0, 10), day,
                   *days_diff);
    // A missed day breaks the streak: from 1 May to 3 May is 2, so the count restarts at 0 and the
    // next day in a row makes it 1.
    if (*days_diff >= 2) {
        (void)push_login_date(shell, day, 0);
        return;
    }
    // A difference of 0 means that today is already counted, and a negative one that the server's
    // date lies ahead; neither changes anything.
    if (*days_diff != 1) return;

    // A stored streak that is missing or out of range counts as 0, which makes today the first day
    // of a new one.
    const std::int64_t streak =
        game::record_sum(number_field(profile, "consecutive_login_days", kRecordRange, 0), 1);
    // Until the server has the day, every log-in of it would count the streak and award it again.
    if (!push_login_date(shell, day, streak)) {
        root_log.warning("The server did not take the day of the log-in; no bonus is awarded.");
        return;
    }
    // Grows with the streak until it reaches the cap.
    const std::int64_t bonus = std::min(game::record_product(streak, kBonusPerDay), kBonusCap);
    // Relies on the profile's records having been copied in before; copying them afterwards would
    // overwrite the sum.
    shell.player_records.current_exp = game::record_sum(shell.player_records.current_exp, bonus);
    // The next profile read would take the bonus away again unless the server has it.
    if (shell.session.records_from_account) {
        // Sends the whole set of records, not just the experience, hence the condition above:
        // records that did not come from the account must not replace the account's.
        const services::Word word =
            services::update_game_progress(shell.api_client, to_record(shell.player_records)).word;
        if (word != services::Word::Taken) {
            root_log.warning("The account has not taken the bonus ({}).", services::name_of(word));
        }
    }
    shell.notices.exp_award_msg = kBonusNotice.in(shell.language(), streak, bonus);
    root_log.info("{}", shell.notices.exp_award_msg);
}

// Takes Python's main thread for the UI thread and compares the thread objects by identity.
bool is_ui_thread() {
    const Import threading{"threading"};
    return threading.call("current_thread").is(threading.call("main_thread"));
}

// Its notice of a failure is a popup, which belongs to the UI thread.
void save_on_ui_thread(Shell& shell) {
    if (is_ui_thread()) {
        (void)keep_settings(shell);
    } else {
        // Looks the shell up again when the task runs, so what is saved is the settings as they
        // stand then.
        bridge::post(0s, [] { (void)keep_settings(app::shell()); });
    }
}

}  // namespace

// The day is that of UTC, so the streak turns at midnight UTC and not at the player's own: 20:00
// on 1 May at UTC-5 already counts as 2 May.
std::string today() {
    if (today_for_tests) return *today_for_tests;
    return iso_text(std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now()));
}

// Checks before it stores, so a refused date leaves the earlier one in force. No date at all
// brings the clock back.
void set_today(std::optional<std::string> date) {
    if (date && !date_of(*date)) throw nb::value_error("give the date as YYYY-MM-DD");
    today_for_tests = std::move(date);
}

// Whole days, negative when to lies before from: 2024-02-28 to 2024-03-01 gives 2, as the leap day
// counts.
std::optional<std::int64_t> days_between(const std::string& from, const std::string& to) {
    const auto first = date_of(from);
    const auto last = date_of(to);
    if (!first || !last) return std::nullopt;
    return (*last - *first).count();
}

// Refuses the profile as a whole when one of the known fields is not a number, so records are not
// taken over half read. A missing field keeps the default of PlayerRecords, not the player's
// present value.
std::optional<PlayerRecords> records_from_profile(nb::handle profile) {
    if (!nb::isinstance<nb::dict>(profile)) return std::nullopt;
    const auto record = nb::borrow<nb::dict>(profile);
    PlayerRecords records;
    for (const auto& [key, member] : kRecordFields) {
        if (!record.contains(key)) continue;
        // A null, a truth value or a text is no number at all; a number out of range reads as
        // missing.
        const nb::handle value = record[key];
        // Python's bool is a subclass of int, so it has to be ruled out before the test for a
        // number.
        if (nb::isinstance<nb::bool_>(value) ||
            !(nb::isinstance<nb::int_>(value) || nb::isinstance<nb::float_>(value))) {
            return std::nullopt;
        }
        records.*member = whole_number_in(value, kRecordRange).value_or(records.*member);
    }
    return records;
}

// Writes each field of the table, whether or not it has changed.
nb::dict to_record(const PlayerRecords& records) {
    nb::dict record;
    for (const auto& [key, member] : kRecordFields)
        record[key] = records.*member;
    return record;
}

// The type is tested before the length, since taking the length of None would raise. The result
// refers to the same Python dictionary, not to a copy.
std::optional<nb::dict> profile_of(const Object& value) {
    if (!nb::isinstance<nb::dict>(value) || nb::len(value) == 0) return std::nullopt;
    return nb::borrow<nb::dict>(value);
}

void check_user_info(Shell& shell, const Object& token_manager, const Object& api_client) {
    // The start goes on to the table whatever happens here.
    services::guarded(
        [&] {
            // Without a refresh token no profile is fetched, but a player already logged in still
            // gets the game parameters below.
            if (token_manager.get<bool>("refresh_token")) {
                // The access token is renewed before the profile is requested with it.
                if (token_manager.call<bool>("is_expired")) {
                    token_manager.call("refresh_access_token");
                }
                // At the start, the log-in of the last run comes back; a log-in through the form
                // has begun its own.
                if (!shell.session.is_logged_in) restore_login(shell);
                // Taken before the request goes out, so that a profile arriving after its log-in
                // has ended can be recognised and dropped.
                const ProfileAsk ask = ask_profile(shell);
                if (const auto profile = profile_of(api_client.call("get_data_profile"))) {
                    // Set only once a filled profile has come back; holding a token is not enough.
                    shell.session.is_logged_in = true;
                    if (!text_field(*profile, "avatar") &&
                        may_take(shell, ask, AccountSetting::Avatar)) {
                        push_avatar(shell, shell.settings.avatar_files[0]);
                    }
                    update_local_params(shell, *profile, ask);
                    update_local_records(shell, *profile);
                    root_log.info("Logged in with valid token.");
                    // Has to follow update_local_records, which would otherwise wipe out the
                    // bonus.
                    count_login_day(shell, *profile);
                }
            }
            if (shell.session.is_logged_in) set_game_parameters(shell, api_client);
        },
        [](const std::exception& error) {
            // What was copied before the failure stays; the steps after it are skipped.
            root_log.exception(error, "Could not restore the log-in: {}", error);
        });
}

// A web address is kept whole, since its last piece alone would no longer lead to the picture.
std::string avatar_from_server(const std::string& avatar) {
    return is_web_address(avatar) ? avatar : file_name_of(avatar);
}

void update_local_params(Shell& shell, const nb::dict& profile, const ProfileAsk& ask) {
    // Returns before anything is written, so a stale profile neither changes a setting nor marks
    // the session as having a profile.
    if (!is_current(shell, ask)) {
        root_log.info("A profile came for a log-in that has ended; it is dropped.");
        return;
    }
    const auto may = [&](AccountSetting setting) { return may_take(shell, ask, setting); };
    if (may(AccountSetting::Language)) {
        // A missing language compares unequal to the constant and so gives English.
        const bool is_chinese = text_field(profile, "language") == kChineseProfile;
        follow_language(shell, is_chinese ? bridge::Language::Chinese : bridge::Language::English);
    }
    if (may(AccountSetting::Avatar)) take_avatar(shell, profile);
    const auto nickname = bridge::kept_field(profile, "nickname", bridge::kStoredNameLength);
    // A missing or empty nickname leaves the local one standing.
    if (may(AccountSetting::Nickname) && nickname && !nickname->empty()) {
        shell.settings.nickname = *nickname;
    }
    // From here on push_settings may send each of the settings; before, it holds back those not
    // marked as the account's.
    shell.session.settings_for_account = kEveryAccountSetting;
    shell.session.has_profile = true;
    save_on_ui_thread(shell);
}

void take_up_profile(Shell& shell, const nb::dict& profile, const ProfileAsk& ask) {
    if (!is_current(shell, ask)) return;
    // Read before the call below, which sets has_profile itself.
    const bool is_first = !shell.session.has_profile;
    update_local_params(shell, profile, ask);
    if (!is_first) return;
    // Records that already came from the account are kept, as this profile would overwrite them.
    if (!shell.session.records_from_account) update_local_records(shell, profile);
    shell.table.update_player_local_display(0);
}

void take_up_late_profile(const nb::dict& profile, const ProfileAsk& ask) {
    Shell& shell = app::shell();
    // Checked on arrival, because the player may have logged out, or another profile may have come
    // first, since the request was made.
    if (!shell.session.is_logged_in || shell.session.has_profile || !is_current(shell, ask)) {
        return;
    }
    // It may push the avatar back, which holds the window as a press would.
    const services::ActionScope action;
    root_log.info("Taking up the profile that the log-in went without.");
    take_up_profile(shell, profile, ask);
}

// Gives nothing when there was nothing to send, and otherwise the server's word on the request.
std::optional<services::Word> push_settings(Shell& shell, const std::string& server_language,
                                            AccountSettings which) {
    AccountSettings sent;
    for (const AccountSetting setting : kAccountSettings) {
        // A setting goes out only if it was asked for and is the account's: with avatar and
        // nickname asked for but only the avatar the account's, the avatar goes alone.
        sent[setting] = which[setting] && shell.session.settings_for_account[setting];
    }
    if (sent == AccountSettings{}) {
        root_log.info("The settings are not the account's, so the server keeps its own.");
        return std::nullopt;
    }
    const auto given = [](bool is_sent, const Object& value) { return is_sent ? value : none(); };
    const services::Word word =
        services::update_profile_settings(
            shell.api_client, given(sent.language, nb::str(server_language.c_str())),
            given(sent.avatar, nb::str(shell.settings.avatar_files[0].c_str())),
            given(sent.nickname, shell.settings.nickname.whole()), none(), none())
            .word;
    // The unsent marks stay on a refusal, so they still tell what the server lacks.
    if (word != services::Word::Taken) return word;
    // A copy to compare with, so that the settings are saved only when a mark was really cleared.
    const AccountSettings unsent = shell.settings.unsent;
    for (const AccountSetting setting : kAccountSettings) {
        if (sent[setting]) shell.settings.unsent[setting] = false;
    }
    if (shell.settings.unsent != unsent) (void)keep_settings(shell);
    return word;
}

void update_local_records(Shell& shell, const nb::dict& profile) {
    // An empty dictionary would read as a full set of default records and replace the player's
    // own.
    if (nb::len(profile) == 0) return;
    if (const auto records = records_from_profile(profile)) {
        shell.player_records = *records;
        // Lets count_login_day send its bonus on to the account.
        shell.session.records_from_account = true;
    } else {
        root_log.warning("The profile's records are not all numbers; the local ones stay.");
    }
}

void set_game_parameters(Shell& shell, const Object& apiclient) {
    const Object given = apiclient.call("get_game_params");
    if (given.is_none()) return;
    if (!nb::isinstance<nb::dict>(given)) {
        root_log.warning("The server's game parameters are no record: {}",
                         services::loggable(given));
        return;
    }
    // Stored before the game part is looked at, so the parameters are replaced even when that part
    // is missing.
    kModule.get().set("game_params", given);
    const auto game = bridge::field<nb::dict>(given, "game");
    if (!game) return;
    // A tuning value that the server leaves out, or gives out of range, keeps the one in force.
    game::Tuning& tuning = shell.tuning;
    tuning.exp_additional_max =
        number_field(*game, "exp_additional_max", kRecordRange, tuning.exp_additional_max);
    tuning.num_tricks_to_show = static_cast<int>(number_field(
        *game, "num_tricks_to_show_premium", kTricksToShowRange, tuning.num_tricks_to_show));
    tuning.exp_bonus = number_field(*game, "exp_bonus_premium", kRecordRange, tuning.exp_bonus);
    tuning.max_load_count =
        number_field(*game, "max_load_count_premium", kRecordRange, tuning.max_load_count);
    tuning.base_level_exp =
        number_field(*game, "base_level_exp", kBaseLevelExpRange, game::kDefaultBaseLevelExp);
}

void follow_language(Shell& shell, bridge::Language language) {
    // Done before the early return, so the client's requests carry the language even when the game
    // already shows it.
    shell.api_client.set("language", std::string(bridge::kServerLanguageCode.in(language)));
    if (language == shell.language()) return;
    if (is_ui_thread()) {
        apply_language(shell, language);
        return;
    }
    // The start-up thread, before the table is built: the settings take the language now, and
    // the texts and the window follow on the UI thread before the table is made with them.
    shell.settings.language = std::string(bridge::kLanguageCode.in(language));
    // Passes the language by value and looks the shell up again, as the task runs after this call
    // has returned.
    bridge::post(0s, [](bridge::Language to) { apply_language(app::shell(), to); }, language);
}

// Reads the stored parameters afresh on each call, so a later set_game_parameters takes effect at
// the next one. Without a game part, or with an interval missing or out of range, the default
// applies.
std::int64_t heartbeat_interval() {
    const Object game_params = kModule.get().get("game_params");
    const auto game = bridge::field<nb::dict>(game_params, "game");
    return game ? number_field(*game, "heartbeat_interval", kHeartbeatRange,
                               kDefaultHeartbeatInterval)
                : kDefaultHeartbeatInterval;
}

}  // namespace quenvalor::app::account
