// Quen5Code.services.serverlink: `ServerLink`, its offline reply `FakeResponse`, and the request
// road that every call but the avatar upload takes.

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

struct Localized {
    std::string_view key;
    const bridge::Text* text;
};
constexpr std::array kLocalized{
    Localized{"auth_required", &kAuthRequired},
    Localized{"connection_error", &kConnectionError},
    Localized{"timeout_error", &kTimeoutError},
    Localized{"unexpected_error", &kUnexpectedError},
};

void init_fake_response(const Object& self, const Object& message) {
    self.set("status_code", 0);
    self.set("_data", bridge::record("message"_a = message));
}

// The same dictionary every time, as the callers may rely on.
Object fake_response_json(const Object& self) {
    return self.get("_data");
}

void init_link(const Object& self, const Object& base_url, const Object& token_manager,
               const Object& language, double timeout, double upload_timeout) {
    self.set("base_url", base_url);
    self.set("token_manager", token_manager);
    self.set("language", language);
    self.set("profile", nb::none());
    self.set("dataprofile", nb::none());
    self.set("_timeout", timeout);
    self.set("_upload_timeout", upload_timeout);
}

Object mock_offline_response(const Object&, const Object& message) {
    return offline_reply(message);
}

std::string get_localized_message(const Object& self, std::string_view key) {
    for (const Localized& each : kLocalized) {
        if (each.key == key) return each.text->in(link_language(self));
    }
    throw nb::key_error(std::string(key).c_str());
}

Object request_method(const Object& self, const Object& method, const Object& endpoint,
                      const Object& require_auth, const nb::kwargs& kwargs) {
    return request(self, method, endpoint, require_auth.as<bool>(), nb::dict(kwargs));
}

// The caller's own headers are written into, as it may look at them afterwards.
Object headers_for(const Object& self, bool require_auth, nb::dict& options) {
    Object headers = Object(options).call("pop", "headers", nb::none());
    if (headers.is_none()) headers = nb::dict();

    const Object keeper = self.get("token_manager");
    if (require_auth && keeper.get<bool>("access_token")) {
        headers["Authorization"] = "Bearer " + bridge::to_text(keeper.get("access_token"));
    }
    headers["Accept-Language"] = self.get("language");
    return headers;
}

Object send(const Object& self, const Object& method, const Object& endpoint, bool require_auth,
            nb::dict options) {
    const Object keeper = self.get("token_manager");
    if (require_auth && !keeper.call<bool>("refresh_if_needed")) {
        return offline_reply(self, kAuthRequired);
    }
    const Object headers = headers_for(self, require_auth, options);
    const std::string url = bridge::to_text(self.get("base_url")) + bridge::to_text(endpoint);

    // A token is refreshed once for a call at most: the gate has tried already for one that needs
    // it, and a refresh that found no answer must not cost a second time-out.
    if (!require_auth) keeper.call("refresh_if_needed");
    // The road's time-out is its own, so a caller's is a mistake.
    if (options.contains("timeout")) {
        throw nb::type_error("request() got multiple values for keyword argument 'timeout'");
    }
    options["headers"] = headers;
    return fetch(method.as<std::string>(), url, bridge::Seconds(self.get<double>("_timeout")),
                 options);
}

}  // namespace

bridge::Language link_language(const Object& self) {
    const bool is_chinese =
        bridge::to_text(self.get("language")) == bridge::kServerLanguageCode.chinese;
    return is_chinese ? bridge::Language::Chinese : bridge::Language::English;
}

Object offline_reply(const Object& message) {
    return FakeResponse(message);
}

Object offline_reply(const Object& self, const bridge::Text& text) {
    return offline_reply(nb::str(text.in(link_language(self)).c_str()));
}

Object request(const Object& self, const Object& method, const Object& endpoint, bool require_auth,
               nb::dict options) {
    return guarded([&] { return send(self, method, endpoint, require_auth, std::move(options)); },
                   [&](const std::exception& error) {
                       switch (failure_of(error)) {
                           case Failure::NoConnection:
                               package_log.error("Connection error: Server is not reachable.");
                               return offline_reply(self, kConnectionError);
                           case Failure::TimedOut:
                               package_log.error("Request timed out.");
                               return offline_reply(self, kTimeoutError);
                           case Failure::Other: break;
                       }
                       package_log.error("Unexpected error: {}", loggable(error));
                       return offline_reply(self, kUnexpectedError);
                   });
}

namespace {

void define_fake_response(nb::module_& module) {
    bridge::Class(module, "FakeResponse")
        .method("__init__", init_fake_response, "message"_a = "Offline")
        .method("json", fake_response_json)
        .define();
}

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
        .method("update_profile_settings", update_profile_settings, "language"_a = none,
                "avatar"_a = none, "nickname"_a = none, "last_login_date"_a = none,
                "consecutive_login_days"_a = none)
        .method("update_game_progress", update_game_progress, "profile_data"_a = none)
        .method("get_game_state", get_game_state)
        .method("update_game_state", update_game_state, "game_state_id"_a = none,
                "load_count"_a = none, "game_state_total_score"_a = none)
        .method("upload_avatar", upload_avatar, "file_path"_a = none)
        .method("send_feedback", send_feedback, "language"_a, "subject"_a, "message"_a,
                "app_ver"_a = "", "platform"_a = "")
        .define();
}

}  // namespace

NB_MODULE(serverlink, module) {
    module.attr("logger") = bridge::Import{"logging", "getLogger"}(package_log.name);
    module.attr("ONE_MB") = kOneMb;
    publish_actions(module);
    define_fake_response(module);
    define_server_link(module);
}

}  // namespace quenvalor::services
