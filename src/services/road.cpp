// The request road of `ServerLink`: the token gate, the bearer and language headers and the road's
// time-out, and then what came of the call, either as a reply (an offline one for a failure) or as
// the server's word on it.

#include <optional>
#include <utility>

#include "bridge/log.h"
#include "services/http.h"
#include "services/serverlink.h"

namespace quenvalor::services {
namespace {

using bridge::Object;
using bridge::package_log;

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

// The server's reply, or nothing when the token gate stopped the call before it was sent.
std::optional<Object> send(const Object& self, const Object& method, const Object& endpoint,
                           bool require_auth, nb::dict options) {
    const Object keeper = self.get("token_manager");
    if (require_auth && !keeper.call<bool>("refresh_if_needed")) return std::nullopt;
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

// The body of a reply for the log: its JSON as Python shows it, or its text as it came.
std::string logged_body(const Object& reply) {
    return guarded([&] { return loggable(body_of(reply)); },
                   [&](const std::exception&) { return loggable(text_of(reply)); });
}

// Logs a failure as the offline reply that answers it tells it, and gives that reply's text.
const bridge::Text& log_failure(const std::exception& error) {
    switch (failure_of(error)) {
        case Failure::NoConnection:
            package_log.error("Connection error: Server is not reachable.");
            return kConnectionError;
        case Failure::TimedOut: package_log.error("Request timed out."); return kTimeoutError;
        case Failure::Other: break;
    }
    package_log.error("Unexpected error: {}", loggable(error));
    return kUnexpectedError;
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
    return guarded(
        [&] {
            const auto reply = send(self, method, endpoint, require_auth, std::move(options));
            return reply ? *reply : offline_reply(self, kAuthRequired);
        },
        [&](const std::exception& error) { return offline_reply(self, log_failure(error)); });
}

Answer change(const Object& self, const char* method, const char* endpoint, nb::dict options,
              const bridge::LogLine& not_taken) {
    return guarded(
        [&] {
            const auto reply =
                send(self, nb::str(method), nb::str(endpoint), true, std::move(options));
            if (!reply) {
                package_log.error("Not sent: authentication required.");
                return Answer{.word = Word::Refused};
            }
            Answer answer = answer_of(*reply);
            if (!answer.is_taken()) package_log.error(not_taken, logged_body(*reply));
            return answer;
        },
        [&](const std::exception& error) {
            log_failure(error);
            return Answer{.word = word_of(error)};
        });
}

}  // namespace quenvalor::services
