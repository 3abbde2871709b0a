#include "services/answer.h"

#include <algorithm>
#include <array>
#include <optional>

#include "services/http.h"

namespace quenvalor::services {
namespace {

constexpr int kHttpOk = 200;
constexpr int kFirstRedirect = 300;
constexpr int kFirstClientError = 400;
constexpr int kFirstUnknown = 600;
// Statuses that a gateway, a proxy or a network's sign-in sends in the server's place: 502 Bad
// Gateway, 503 Service Unavailable, 504 Gateway Timeout and 511 Network Authentication Required.
constexpr std::array kNotTheServers{502, 503, 504, 511};

// The body when it is a JSON object, and none otherwise.
std::optional<bridge::Object> servers_json(const bridge::Object& reply) {
    return guarded(
        [&] {
            const bridge::Object body = body_of(reply);
            return nb::isinstance<nb::dict>(body) ? std::optional(body) : std::nullopt;
        },
        [](const std::exception&) { return std::optional<bridge::Object>(); });
}

}  // namespace

Answer answer_of(const bridge::Object& reply) {
    const int status = status_of(reply);
    if (status >= kHttpOk && status < kFirstRedirect) {
        const auto body = servers_json(reply);
        if (!body) return {};
        return {.word = Word::Taken, .body = *body};
    }
    if (std::ranges::find(kNotTheServers, status) != kNotTheServers.end()) return {};
    // An interim or redirecting status that ended the call, or none that HTTP knows, is no word.
    if (status >= kFirstClientError && status < kFirstUnknown) return {.word = Word::Refused};
    return {};
}

Word word_of(const std::exception& failure) {
    return is_unsent(failure) ? Word::Refused : Word::NoAnswer;
}

const char* name_of(Word word) {
    switch (word) {
        case Word::Taken: return "taken";
        case Word::Refused: return "refused";
        case Word::NoAnswer: return "no answer";
    }
    return "no answer";
}

}  // namespace quenvalor::services
