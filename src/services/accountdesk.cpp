// Quen5Code.services.accountdesk: `AccountDesk`, which deletes the player's account with one
// request. It runs on a thread of its own while the game logs the player out, so it keeps copies
// of the address and the token from when it was made, and posts straight through the HTTP client.

#include "bridge/classes.h"
#include "bridge/log.h"
#include "bridge/record.h"
#include "services/http.h"

namespace quenvalor::services {
namespace {

using bridge::Object;

constexpr double kTimeout = 30;

// Keyword arguments beyond these are accepted and ignored.
void init(const Object& self, const Object& base_url, const Object& auth_token, double timeout,
          const nb::kwargs&) {
    self.set("base_url", base_url);
    self.set("auth_token", auth_token);
    self.set("headers", bridge::record("Authorization"_a = "Bearer " + bridge::to_text(auth_token),
                                       "Content-Type"_a = "application/json"));
    self.set("status", nb::none());
    self.set("_timeout", timeout);
}

// Every status below 400, after the redirects, means that the account is gone.
std::string cancel_account(const Object& self) {
    const std::string status = guarded(
        [&] {
            const Object reply =
                fetch("POST", bridge::to_text(self.get("base_url")) + "/account/cancel/",
                      bridge::Seconds(self.get<double>("_timeout")),
                      bridge::record("headers"_a = self.get("headers")));
            if (status_of(reply) < 400) return std::string("Account deleted.");
            const std::string refused = "Error cancel failed: " + loggable(text_of(reply));
            bridge::package_log.error("{}", refused);
            return refused;
        },
        [](const std::exception& error) {
            const std::string failed = "Error cancel: " + loggable(error);
            bridge::package_log.error("{}", failed);
            return failed;
        });
    self.set("status", status);
    return status;
}

void define_account_desk(nb::module_& module) {
    bridge::Class(module, "AccountDesk")
        .method("__init__", init, "base_url"_a, "auth_token"_a, "timeout"_a = kTimeout, "kwargs"_a)
        .method("cancel_account", cancel_account)
        .define();
}

}  // namespace

NB_MODULE(accountdesk, module) {
    define_account_desk(module);
}

}  // namespace quenvalor::services
