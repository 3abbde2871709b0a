// The HTTP client that every server call goes through, and the reading of its replies. A reply
// comes from outside and may hold anything, so nothing here trusts its shape: a body that is not
// what was asked for raises, for the caller to turn into its own failure result.
#pragma once

#include <cstddef>
#include <exception>
#include <string>
#include <string_view>

#include "bridge/clock.h"
#include "bridge/python.h"
#include "bridge/text.h"

namespace quenvalor::services {

inline constexpr bridge::Import requests{"requests"};

// The most that one call takes in, unless it asks for another limit: the header lines and bodies
// of all its replies, redirects included, the bodies as they come and again after unpacking. No
// call to the game's server comes near it; a longer one fails.
inline constexpr std::size_t kReplyLimit = std::size_t{1024} * 1024;
// The most of a server's text that goes into the log, in characters.
inline constexpr std::size_t kLoggedLength = 300;

// Sends one request and reads its reply whole, with `options` as the HTTP client takes them. Every
// request of the game goes through here, and what a server does cannot stretch it:
// - It lasts no longer than `timeout`, counted from the start, connecting included. A server that
//   stalls or drips is cut off there with the HTTP client's own `ReadTimeout`, even when what came
//   until then could pass for a whole reply; a connect gets no more than the time left, and none
//   begins after it, which gives the HTTP client's `ConnectTimeout`, also a connection error.
// - It follows at most five redirects, and only within the site of `url`: the same scheme, host and
//   port. One that leads anywhere else is not followed, and the call fails.
// - It takes in no more than `limit` bytes of header lines and bodies, the bodies counted as they
//   came and again after unpacking, and reads and keeps no cookie: the game signs in with its
//   tokens. What else a reply may bring, interim 1xx replies before it, and a chunked body's
//   framing, extensions and trailers, is not counted: the deadline alone bounds it. The HTTP
//   client reads it a line at a time and keeps none of it, so it costs no memory; 130 MB of chunk
//   extensions within one call raised the process's peak by 15 MiB.
// - It sends no header value that holds a line break, and says which header it was, not what, and
//   no credentials from the user's own files: the proxies and the certificates to trust come from
//   the environment, as the HTTP client takes them, but no password from ~/.netrc.
// - Within an action (`ActionScope`) it takes no more than the action has left, and is not made
//   at all once another call of the action has failed for want of an answer: it fails then with
//   the HTTP client's `ConnectTimeout`, as a call that had no time left to connect.
// Each failure raises a `requests.RequestException`. The options that would switch a bound off,
// `timeout`, `stream` and `hooks`, are refused with a `TypeError`. The name lookup before the
// connect is the system's, and no deadline bounds it.
bridge::Object fetch(const std::string& method, const std::string& url, bridge::Seconds timeout,
                     const nb::dict& options = {}, std::size_t limit = kReplyLimit);

// The site of an address: its scheme, host and port, with the port that the scheme implies when
// the address names none. Raises when the address names a port that cannot be.
bridge::Object origin_of(const bridge::Object& url);

// The time-out that the calls of one action of the player share (`Actions`): the road's own, so
// that no press holds the window for longer than one call could.
inline constexpr bridge::Seconds kActionTimeout{10};

// While it lives, the calls that this thread makes are one action's: each gets no more than the
// action has left of `limit`, and once one has timed out or found no connection, `fetch` fails the
// rest at once with the HTTP client's `ConnectTimeout`, a connection error, so that each caller
// answers as it does offline. The UI thread makes one around all that a press of the player sends.
class ActionScope {
public:
    explicit ActionScope(bridge::Seconds limit = kActionTimeout);
    ~ActionScope();
    ActionScope(const ActionScope&) = delete;
    ActionScope& operator=(const ActionScope&) = delete;

    // Whether a call of the action has timed out or found no connection.
    [[nodiscard]] bool has_failed() const;
};

// The one `Actions` of the process, which every module that makes requests shares: serverlink
// keeps it (`publish_actions`), and the others find it there.
void publish_actions(nb::module_& module);

// Whether a text can be a header's value as it stands: it holds no line break or NUL, which would
// end the header and begin another, and begins with no white space.
bool is_header_safe(std::string_view value);

// What of a value from a server goes into the log: its text, cut to `kLoggedLength` characters.
std::string loggable(const auto& value) {
    return bridge::excerpt(bridge::to_text(value), kLoggedLength);
}

// Runs `attempt` and answers what it raises with `on_failure`, as Python's `except Exception` does:
// an interrupt or an exit goes on through.
template <typename Attempt, typename OnFailure>
auto guarded(const Attempt& attempt, const OnFailure& on_failure) -> decltype(attempt()) {
    try {
        return attempt();
    } catch (const nb::python_error& error) {
        if (!error.matches(PyExc_Exception)) throw;
        return on_failure(error);
    } catch (const std::exception& error) {
        return on_failure(error);
    }
}

// The three ways in which a request can fail, as the offline replies tell them apart. A time-out
// while connecting counts as no connection.
enum class Failure { NoConnection, TimedOut, Other };
Failure failure_of(const std::exception& error);

// Any failure of the HTTP client itself, a body that does not decode included.
bool is_client_failure(const std::exception& error);

// Whether a call failed before anything of it could reach the server: no connection could be
// opened (refused, no route, no such host), or none within the time left, the calls of an action
// after one has failed included, or a header could not be sent. Any other failure may have come
// after the request went out.
bool is_unsent(const std::exception& error);

int status_of(const bridge::Object& reply);

// The body decoded from JSON. Throws when it is not JSON.
bridge::Object body_of(const bridge::Object& reply);

// The body as a dictionary. Throws when it is no JSON object, with a message that says so.
nb::dict object_of(const bridge::Object& body);

// What the body holds under `key`, or `fallback` when it lacks the key. Throws as `object_of` does.
bridge::Object member(const bridge::Object& body, const char* key, const bridge::Object& fallback);

// The same, but a null counts as missing.
bridge::Object member_or(const bridge::Object& body, const char* key,
                         const bridge::Object& fallback);

// The raw body as text.
std::string text_of(const bridge::Object& reply);

}  // namespace quenvalor::services
