/*
 * Lets the round thread use the shell's session, settings and records, and the server client,
 * without touching them unguarded. Every public method takes the GIL first and returns values, not
 * references, so the round goes on with its own copies after the GIL is released. Methods that
 * keep or send something compare the round's log-in with the session's before they act, and the
 * profile's fetch does so again when the answer is in. Server calls run inside guarded(), which
 * turns an exception into a plain result.
 */
#include "app/round/player.h"

#include <exception>

#include "app/account/profile_sync.h"
#include "app/account/session.h"
#include "app/shell.h"
#include "app/startup/network.h"
#include "bridge/clock.h"
#include "bridge/log.h"
#include "bridge/record.h"
#include "services/http.h"
#include "services/server_numbers.h"
#include "services/serverlink.h"

namespace quenvalor::app {
namespace {

using bridge::Object;

// A server call fails quietly: the client logs its own failures, and anything else is logged here.
template <typename Attempt, typename Result>
Result guarded(const char* what, const Attempt& attempt, Result on_failure) {
    // Result is deduced from on_failure, so that argument needs the exact type to be returned, and
    // what the attempt returns must convert to it.
    return services::guarded(attempt, [&](const std::exception& error) {
        bridge::root_log.exception(error, "Could not {}: {}", what, error);
        return on_failure;
    });
}

}  // namespace

bool PlayerAccount::is_logged_in() const {
    const nb::gil_scoped_acquire gil;
    return shell_.session.is_logged_in;
}

game::Login PlayerAccount::login() const {
    const nb::gil_scoped_acquire gil;
    return shell_.session.login;
}

// The caller must hold the GIL, and must go on holding it until it has used the answer; otherwise
// the session could change in between.
bool PlayerAccount::is_current(game::Login login, const char* what) const {
    if (login == shell_.session.login) return true;
    bridge::root_log.info("The log-in of the round's end is over: {} is dropped.", what);
    return false;
}

bool PlayerAccount::is_connected() {
    const nb::gil_scoped_acquire gil;
    const Config& config = shell_.config;
    // A probe that throws counts as no connection.
    return guarded(
        "probe the network",
        [&] { return app::is_connected(config.probe_host, config.probe_port); }, false);
}

std::string PlayerAccount::nickname() const {
    const nb::gil_scoped_acquire gil;
    return shell_.settings.shown_nickname();
}

game::Tuning PlayerAccount::tuning() const {
    const nb::gil_scoped_acquire gil;
    return shell_.tuning;
}

game::PlayerRecords PlayerAccount::records() const {
    const nb::gil_scoped_acquire gil;
    return shell_.player_records;
}

void PlayerAccount::keep_records(game::Login login, const game::PlayerRecords& records) {
    const nb::gil_scoped_acquire gil;
    // The check and the write happen under one hold of the GIL, so no log-out can slip in between
    // and leave these records to the next player.
    if (is_current(login, "the round's records")) shell_.player_records = records;
}

// False covers three cases that the caller cannot tell apart: the log-in has ended, the call
// failed, or the server did not take the scores.
bool PlayerAccount::upload_scores(game::Login login, const game::RoundScores& scores) {
    const nb::gil_scoped_acquire gil;
    if (!is_current(login, "the round's scores")) return false;
    return guarded(
        "upload the round's scores",
        [&] {
            // Only scores that the server took are in the profile that the round reads next.
            return services::update_game_progress(
                       shell_.api_client,
                       bridge::record("table_score"_a = scores.table_score,
                                      "bottom_score"_a = scores.bottom_score,
                                      "last_trick_length"_a = scores.last_trick_length))
                .is_taken();
        },
        false);
}

// Gives nothing when the log-in has ended, the request fails or the records are unusable. Unusable
// scores alone do not spoil the profile: it then comes back with its records and no scores.
std::optional<game::Profile> PlayerAccount::fetch_profile(game::Login login) {
    const nb::gil_scoped_acquire gil;
    return guarded(
        "fetch the profile",
        [&]() -> std::optional<game::Profile> {
            // Asked before the request, so that nothing is fetched for a log-in that is over, and
            // again after it, because the GIL is let go while the request waits.
            if (!is_current(login, "the profile's request")) return std::nullopt;
            const ProfileAsk ask = account::ask_profile(shell_);
            const auto profile = account::profile_of(shell_.api_client.call("get_data_profile"));
            // The player may have logged out, or in as another, while it was on its way.
            if (!profile || !is_current(login, "the profile that came")) return std::nullopt;
            const auto records = account::records_from_profile(*profile);
            if (!records) {
                bridge::root_log.warning("The profile's records are not all numbers: {}",
                                         services::loggable(*profile));
                return std::nullopt;
            }
            // The round builds on these and keeps what it builds.
            shell_.session.records_from_account = true;
            // A log-in that went without the profile takes its settings up now, on the UI thread,
            // which owns them.
            bridge::post(0s, account::take_up_late_profile, *profile, ask);
            game::Profile read{.records = *records};
            // Empty when the field is missing or is not a whole number within kRecordRange.
            const auto score = [&](const char* key) {
                const auto value = bridge::field(*profile, key);
                return value ? services::whole_number_in(*value, services::kRecordRange)
                             : std::nullopt;
            };
            const auto table_score = score("table_score");
            const auto bottom_score = score("bottom_score");
            const auto last_trick_length = score("last_trick_length");
            // The zeros merely fill the struct so that it can be compared with its capped form.
            // They never pass as real scores: with a table_score of 80 and no bottom_score, the
            // condition below fails and read.scores stays unset.
            const game::RoundScores scores{.table_score = table_score.value_or(0),
                                           .bottom_score = bottom_score.value_or(0),
                                           .last_trick_length = last_trick_length.value_or(0)};
            // The server keeps no scores beyond what it takes: others are no round's.
            if (table_score && bottom_score && last_trick_length &&
                game::capped(scores) == scores) {
                read.scores = scores;
            }
            return read;
        },
        std::optional<game::Profile>());
}

// Sends nothing unless the log-in still holds and fetch_profile() has read the account's records
// in this session. The caller is not told of a failure; it is only logged.
void PlayerAccount::upload_records(game::Login login, const game::PlayerRecords& records) {
    const nb::gil_scoped_acquire gil;
    if (!is_current(login, "the round's records")) return;
    // Records made here without the account's must not go up over its own.
    if (!shell_.session.records_from_account) {
        bridge::root_log.info("The records are not the account's, so the server keeps its own.");
        return;
    }
    guarded(
        "upload the records",
        [&] {
            const services::Word word =
                services::update_game_progress(shell_.api_client, account::to_record(records)).word;
            if (word != services::Word::Taken) {
                bridge::root_log.warning("The account has not taken the round's records ({}).",
                                         services::name_of(word));
            }
            // The result is not used; guarded() needs some value to return.
            return true;
        },
        false);
}

}  // namespace quenvalor::app
