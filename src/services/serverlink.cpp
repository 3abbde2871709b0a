// Quen5Code.services.serverlink: `ServerLink`, its offline reply `FakeResponse`, and `Answer`, the
// server's word on a change, as Python sees them.

#include "services/serverlink.h"

#include <array>
#include <string_view>
#include <utility>

#include "bridge/classes.h"
#include "bridge/log.h"
#include "bridge/record.h"
#include "services/http.h"

namespace quenvalor::services {
namespace {

using bridge::Object;
using bridge::package_log;

// Holds a pointer to the text rather than a copy, so the text must outlive the table; the entries
// below point at constants.
struct Localized {
    std::string_view key;
    const bridge::Text* text;
};
// The keys that `get_localized_message` accepts. The texts are the very ones that the road answers
// its own failures with, so a message looked up here reads the same as the one in an offline
// reply.
constexpr std::array kLocalized{
    Localized{"auth_required", &kAuthRequired},
    Localized{"connection_error", &kConnectionError},
    Localized{"timeout_error", &kTimeoutError},
    Localized{"unexpected_error", &kUnexpectedError},
};

// The status is 0, which no HTTP reply carries, so a check for 200 such as the one in `read` fails
// and the call takes its path for a refusal.
void init_fake_response(const Object& self, const Object& message) {
    self.set("status_code", 0);
    // Built once here and then handed out by `json`, so a change that one caller makes to it is
    // seen by the next.
    self.set("_data", bridge::record("message"_a = message));
}

// The same dictionary every time, as the callers may rely on.
Object fake_response_json(const Object& self) {
    return self.get("_data");
}

// The road finds these attributes by name on every call: `base_url`, `token_manager`, `language`
// and `_timeout`. A renamed one breaks it, and a language set later applies from the next request
// on, to the header and the offline texts alike.
void init_link(const Object& self, const Object& base_url, const Object& token_manager,
               const Object& language, double timeout, double upload_timeout) {
    self.set("base_url", base_url);
    self.set("token_manager", token_manager);
    self.set("language", language);
    // Both stay None until there is something to keep; `send_change` replaces them when the server
    // takes a change.
    self.set("profile", nb::none());
    self.set("dataprofile", nb::none());
    self.set("_timeout", timeout);
    self.set("_upload_timeout", upload_timeout);
}

// The message goes in as given, with no translation, and the link itself is not used.
Object mock_offline_response(const Object&, const Object& message) {
    return offline_reply(message);
}

// The language is read from the link at each call: Chinese when it equals the server's code for
// it, English for every other value.
std::string get_localized_message(const Object& self, std::string_view key) {
    for (const Localized& each : kLocalized) {
        if (each.key == key) return each.text->in(link_language(self));
    }
    // A string view need not end in a NUL, which `c_str` of the copy guarantees. Python sees a
    // KeyError.
    throw nb::key_error(std::string(key).c_str());
}

void init_answer(const Object& self, const Object& word, const Object& profile) {
    self.set("word", word);
    self.set("profile", profile);
}

// Both values appear in their own repr, so a word "x" without a profile gives Answer('x', None).
Object answer_repr(const Object& self) {
    return nb::str("Answer({!r}, {!r})").attr("format")(self.get("word"), self.get("profile"));
}

// The answer of a change for Python: its word by name, and its profile when it was taken.
Object to_python(const Answer& answer) {
    // The class is found by module and name, so both strings must match what `define_answer`
    // registers.
    return bridge::Import{"Quen5Code.services.serverlink", "Answer"}(name_of(answer.word),
                                                                     answer.body);
}

// An argument left at None is not sent. An empty text is not sent either, but a login streak of 0
// is.
Object update_profile_settings_method(const Object& self, const Object& language,
                                      const Object& avatar, const Object& nickname,
                                      const Object& last_login_date,
                                      const Object& consecutive_login_days) {
    return to_python(update_profile_settings(self, language, avatar, nickname, last_login_date,
                                             consecutive_login_days));
}

// Once taken, the reply's "profile" member lands in the link's `dataprofile`, not in `profile`.
Object update_game_progress_method(const Object& self, const Object& profile_data) {
    return to_python(update_game_progress(self, profile_data));
}

// With `load_count` 0 and the score None, the body holds the count and lacks the score.
Object update_game_state_method(const Object& self, const Object& game_state_id,
                                const Object& load_count, const Object& game_state_total_score) {
    return to_python(update_game_state(self, game_state_id, load_count, game_state_total_score));
}

// The keyword arguments arrive in a dictionary made for this call, so the road may take "headers"
// out of it and put its own in. A headers dictionary inside it is still the caller's and is
// written to.
Object request_method(const Object& self, const Object& method, const Object& endpoint,
                      const Object& require_auth, const nb::kwargs& kwargs) {
    return request(self, method, endpoint, require_auth.as<bool>(), nb::dict(kwargs));
}

void define_fake_response(nb::module_& module) {
    bridge::Class(module, "FakeResponse")
        .method("__init__", init_fake_response, "message"_a = "Offline")
        .method("json", fake_response_json)
        .define();
}

void define_answer(nb::module_& module) {
    bridge::Class(module, "Answer")
        .method("__init__", init_answer, "word"_a, "profile"_a = nb::none())
        .method("__repr__", answer_repr)
        .define();
}

// The argument names and defaults are what Python callers see, so renaming one breaks calls by
// keyword. The three updates are bound through their `_method` wrappers, since the functions
// beneath return the C++ `Answer`, which `to_python` must turn into the Python class.
void define_server_link(nb::module_& module) {
    const Object none = nb::none();
    bridge::Class(module, "ServerLink")
        .method("__init__", init_link, "base_url"_a, "token_manager"_a, "language"_a = "en",
                "timeout"_a = kTimeout, "upload_timeout"_a = kUploadTimeout)
        .method("_mock_offline_response", mock_offline_response, "message"_a = "Offline")
        .method("get_localized_message", get_localized_message, "key"_a)
        .method("request", request_method, "method"_a, "endpoint"_a, "require_auth"_a = true,
                "kwargs"_a)
        .method("get_game_params", get_game_params)
        .method("login", login, "email"_a, "password"_a, "language"_a = "en", "install_id"_a = none)
        .method("logout", logout)
        .method("register", register_player, "email"_a, "password"_a, "nickname"_a = none,
                "language"_a = "en", "install_id"_a = none)
        .method("get_data_profile", get_data_profile)
        .method("update_profile_settings", update_profile_settings_method, "language"_a = none,
                "avatar"_a = none, "nickname"_a = none, "last_login_date"_a = none,
                "consecutive_login_days"_a = none)
        .method("update_game_progress", update_game_progress_method, "profile_data"_a = none)
        .method("get_game_state", get_game_state)
        .method("update_game_state", update_game_state_method, "game_state_id"_a = none,
                "load_count"_a = none, "game_state_total_score"_a = none)
        .method("upload_avatar", upload_avatar, "file_path"_a = none)
        .method("send_feedback", send_feedback, "language"_a, "subject"_a, "message"_a,
                "app_ver"_a = "", "platform"_a = "")
        .define();
}

}  // namespace

// `to_python` looks its class up in this module by name, so the class must be defined here before
// the first change is answered.
NB_MODULE(serverlink, module) {
    // Python's `getLogger` returns one logger per name, so this is the same object that other code
    // gets under the package log's name.
    module.attr("logger") = bridge::Import{"logging", "getLogger"}(package_log.name);
    module.attr("ONE_MB") = kOneMb;
    publish_actions(module);
    define_fake_response(module);
    define_answer(module);
    define_server_link(module);
}

}  // namespace quenvalor::services
