// The calls that keep the player's data on the server in step with the game: the game parameters,
// the profile with its settings and progress, and the record of the saved round. Each is one
// authenticated request. A read's status 200 means success, and its answer is one member of the
// reply; every other outcome is logged and answered with None. A change answers in the server's
// word, and all but a taken one is logged.

#include "bridge/log.h"
#include "bridge/record.h"
#include "services/http.h"
#include "services/serverlink.h"

namespace quenvalor::services {
namespace {

using bridge::LogLine;
using bridge::Object;
using bridge::package_log;

struct Call {
    const char* method;
    const char* endpoint;
    const char* answer;  // The member of the reply that is the result.
    LogLine refused;     // Logged with the body of a reply that is no success.
    LogLine failed;      // Logged with the failure when the call raises.
};

// A change's road logs its own failures, and answers every one in a word.
struct Change {
    const char* endpoint;
    LogLine not_taken;  // Logged with the body of a reply that is not taken.
};

Object none() {
    return nb::none();
}

Object read(const Object& self, const Call& call) {
    return guarded(
        [&] {
            const Object reply = request(self, call.method, call.endpoint);
            if (status_of(reply) != 200) {
                package_log.error(call.refused, loggable(body_of(reply)));
                return none();
            }
            return member(body_of(reply), call.answer, nb::dict());
        },
        [&](const std::exception& error) {
            package_log.error(call.failed, loggable(error));
            return none();
        });
}

// A PATCH whose reply's "profile" member is the answer's body once taken, and is kept in the link's
// attribute `field`.
Answer send_change(const Object& self, const Change& change, nb::dict options, const char* field) {
    Answer answer =
        services::change(self, "PATCH", change.endpoint, std::move(options), change.not_taken);
    if (answer.is_taken()) {
        answer.body = member(answer.body, "profile", nb::dict());
        self.set(field, answer.body);
    }
    return answer;
}

// A field goes into the body only when it has a value; for a number, 0 counts as one.
void add_if_true(nb::dict& body, const char* key, const Object& value) {
    if (value.as<bool>()) body[key] = value;
}
void add_if_given(nb::dict& body, const char* key, const Object& value) {
    if (!value.is_none()) body[key] = value;
}

}  // namespace

Object get_game_params(const Object& self) {
    return read(self, {"GET", "/gameparams/", "payload", "Failed to load game parameters: {}",
                       "Exception during get_game_parameters: {}"});
}

Object get_data_profile(const Object& self) {
    return read(self, {"GET", "/dataprofile/", "user", "Failed to load profile: {}",
                       "Exception during get_profile: {}"});
}

Answer update_profile_settings(const Object& self, const Object& language, const Object& avatar,
                               const Object& nickname, const Object& last_login_date,
                               const Object& consecutive_login_days) {
    nb::dict body;
    add_if_true(body, "language", language);
    add_if_true(body, "avatar", avatar);
    add_if_true(body, "nickname", nickname);
    add_if_true(body, "last_login_date", last_login_date);
    add_if_given(body, "consecutive_login_days", consecutive_login_days);
    return send_change(self, {"/profile/update/", "Failed to update profile settings: {}"},
                       bridge::record("json"_a = body), "profile");
}

Answer update_game_progress(const Object& self, const Object& profile_data) {
    return send_change(self, {"/profile/progress/", "Failed to update game progress: {}"},
                       bridge::record("json"_a = profile_data), "dataprofile");
}

Object get_game_state(const Object& self) {
    return read(self, {"GET", "/profile/gamestate/", "user", "Failed to load game state: {}",
                       "Exception during get_game_state: {}"});
}

Answer update_game_state(const Object& self, const Object& game_state_id, const Object& load_count,
                         const Object& game_state_total_score) {
    nb::dict body;
    add_if_true(body, "game_state_id", game_state_id);
    add_if_given(body, "game_state_load_count", load_count);
    add_if_given(body, "game_state_total_score", game_state_total_score);
    return send_change(self, {"/profile/gamestate/", "Failed to update game state: {}"},
                       bridge::record("json"_a = body), "profile");
}

}  // namespace quenvalor::services
