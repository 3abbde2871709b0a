// Log-in, log-out and registration: each sends one request and then keeps or forgets the tokens.
// The three differ in what a refusal gives back, as their callers need: a refused log-in becomes an
// offline reply with the server's message, a refused registration is the server's own reply, and a
// log-out forgets the local tokens whatever the server says.

#include "bridge/log.h"
#include "bridge/record.h"
#include "services/http.h"
#include "services/serverlink.h"

namespace quenvalor::services {
namespace {

using bridge::Object;
using bridge::package_log;

bool has_tokens(const Object& body) {
    const nb::dict answer = object_of(body);
    return answer.contains("access_token") && answer.contains("refresh_token");
}

bool can_be_sent(const Object& token) {
    return nb::isinstance<nb::str>(token) && is_header_safe(nb::cast<std::string>(token));
}

// A reply lets the player in only with tokens that can be sent back: an access token to sign in
// with, and a refresh token that no line break or NUL cuts short. Without them, nothing of it is
// kept, as the keeper would not send such an access token and every later call would be refused.
bool has_sendable_tokens(const Object& body) {
    const Object access = member(body, "access_token", nb::none());
    return can_be_sent(access) && nb::len(access) > 0 &&
           can_be_sent(member(body, "refresh_token", nb::none()));
}

void save_tokens(const Object& self, const Object& body) {
    self.get("token_manager")
        .call("save_tokens", member(body, "access_token", nb::none()),
              member(body, "refresh_token", nb::none()));
}

// The refusal's own message, when it gives one.
Object refusal(const Object& reply, const char* otherwise) {
    return offline_reply(member_or(body_of(reply), "message", nb::str(otherwise)));
}

}  // namespace

Object login(const Object& self, const Object& email, const Object& password,
             const Object& language, const Object& install_id) {
    return guarded(
        [&] {
            const nb::dict body =
                bridge::record("email"_a = email, "password"_a = password, "language"_a = language,
                               "install_id"_a = install_id);
            Object reply = request(self, "POST", "/login/", bridge::record("json"_a = body), false);
            if (status_of(reply) == 200) {
                const Object answer = body_of(reply);
                if (!has_tokens(answer) || !has_sendable_tokens(answer)) {
                    throw nb::key_error("the reply holds no tokens");
                }
                save_tokens(self, answer);
                return reply;
            }
            package_log.error(" Login failed: {}", loggable(body_of(reply)));
            return refusal(reply, "Login failed");
        },
        [&](const std::exception& error) {
            package_log.error("Exception during login: {}", loggable(error));
            return offline_reply(self, kUnexpectedError);
        });
}

Object logout(const Object& self) {
    const Object keeper = self.get("token_manager");
    const Object result = guarded(
        [&] {
            const Object refresh_token = keeper.call("get_refresh_token");
            const nb::dict headers = bridge::record(
                "Authorization"_a = "Bearer " + bridge::to_text(keeper.get("access_token")));
            const nb::dict body =
                refresh_token.as<bool>() ? bridge::record("refresh"_a = refresh_token) : nb::dict();
            const Object reply = request(self, "POST", "/logout/",
                                         bridge::record("json"_a = body, "headers"_a = headers));
            if (status_of(reply) == 205) return Object(nb::none());
            package_log.error("Server logout failed: {}", loggable(body_of(reply)));
            return refusal(reply, "Logout failed");
        },
        [&](const std::exception& error) {
            package_log.error("Server logout failed: {}", loggable(error));
            // A body that is not JSON is one more failure of the HTTP client; anything else
            // leaves the refusal standing.
            return is_client_failure(error) ? Object(nb::none())
                                            : offline_reply(nb::str("Logout failed"));
        });
    keeper.call("clear_tokens");
    package_log.info("Local tokens cleared. User logged out.");
    return result;
}

Object register_player(const Object& self, const Object& email, const Object& password,
                       const Object& nickname, const Object& language, const Object& install_id) {
    return guarded(
        [&] {
            const nb::dict body =
                bridge::record("email"_a = email, "password"_a = password, "nickname"_a = nickname,
                               "language"_a = language, "install_id"_a = install_id);
            Object reply =
                request(self, "POST", "/register/", bridge::record("json"_a = body), false);
            const int status = status_of(reply);
            if (status == 200 || status == 201) {
                const Object answer = body_of(reply);
                if (has_tokens(answer) && has_sendable_tokens(answer)) save_tokens(self, answer);
                return reply;
            }
            package_log.error("Registration failed: {}", loggable(body_of(reply)));
            return reply;
        },
        [&](const std::exception& error) {
            package_log.error(" Exception during register: {}", loggable(error));
            return offline_reply(self, kUnexpectedError);
        });
}

}  // namespace quenvalor::services
