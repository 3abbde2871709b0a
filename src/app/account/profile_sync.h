// The player's account on the game server, brought into the local state. A log-in kept from an
// earlier run is restored with the account's profile; the profile's language, avatar and nickname
// go into the settings and its progress into the records; a day's return after the last log-in
// continues the streak, which earns experience; and the server's game parameters replace the
// local ones. A profile comes from outside and may hold anything: a value of the wrong type, or a
// number out of the range that the game can use (services/server_numbers.h), reads as missing, and
// records that are not all numbers are not taken at all.
#pragma once

#include <optional>
#include <string>

#include "app/shell.h"
#include "bridge/language.h"
#include "bridge/python.h"
#include "game/progression.h"
#include "services/answer.h"

namespace quenvalor::app::account {

// The streak grows by a day's log-in and earns this much for each of its days, up to the cap.
inline constexpr std::int64_t kBonusPerDay = 100;
inline constexpr std::int64_t kBonusCap = 5000;
inline constexpr std::int64_t kDefaultHeartbeatInterval = 30;

// The calendar date in UTC as ISO 8601 text, such as "2025-01-31". Tests may set the date that
// counts as today; nothing sets it back to the real one.
std::string today();
void set_today(std::optional<std::string> date);

// The whole number of days from one ISO date to another, or nothing when either is not one. The
// first may also be a date and time, whose time is dropped.
std::optional<std::int64_t> days_between(const std::string& from, const std::string& to);

// The eight records of a profile, each key that it lacks at its default. Nothing when it is no
// profile, or when any of the eight is there but not a whole number.
std::optional<game::PlayerRecords> records_from_profile(nb::handle profile);
// The records as the server takes them.
nb::dict to_record(const game::PlayerRecords& records);

// A profile that is a dictionary with something in it; anything else is none.
std::optional<nb::dict> profile_of(const bridge::Object& value);

// Restores a log-in kept from an earlier run: nothing happens without a refresh token, or when the
// profile cannot be had. Every request goes through the given client. Called by a log-in through
// the form too, which has begun its log-in already.
void check_user_info(Shell& shell, const bridge::Object& token_manager,
                     const bridge::Object& api_client);
// An avatar from the server, as the settings keep it: a web address whole, and anything else as a
// picture's name, the last part of its path.
std::string avatar_from_server(const std::string& avatar);
// The profile's language, avatar and nickname into the settings, which are saved: each one that the
// profile may set (`may_take`), as it was asked for. An avatar that the server lacks, or keeps as a
// path, is pushed back as a plain name. A profile of a log-in that has ended sets nothing.
void update_local_params(Shell& shell, const nb::dict& profile, const ProfileAsk& ask);
// The profile's records replace the local ones, which then count as the account's own.
void update_local_records(Shell& shell, const nb::dict& profile);
// A profile read from the account: its settings go into the local ones as `update_local_params`
// takes them. When no profile has been read since the log-in, the records and the human's seat
// take it up too, as the log-in would have.
void take_up_profile(Shell& shell, const nb::dict& profile, const ProfileAsk& ask);
// The same on the UI thread, for a profile that the round read: only while no profile has been
// read since the log-in, and only under the log-in that asked for it.
void take_up_late_profile(const nb::dict& profile, const ProfileAsk& ask);

// Sends the account those of `which` that may go up over its own (`Session::settings_for_account`):
// the player's language, by the server's code for it, the avatar and the nickname. The client
// leaves the others out. The answer is the server's word, or nothing when none may go up and
// nothing was sent. Once the push is taken, the changes that it sent are no longer unsent.
std::optional<services::Word> push_settings(Shell& shell, const std::string& server_language,
                                            AccountSettings which = kEveryAccountSetting);

// The server's game parameters, when it gives them, replace the local ones and tune the game.
void set_game_parameters(Shell& shell, const bridge::Object& apiclient);

// The interface, the texts of the table and the server client switch to the language.
void follow_language(Shell& shell, bridge::Language language);

// The friends' heartbeat period, from the game parameters in force.
std::int64_t heartbeat_interval();

}  // namespace quenvalor::app::account
