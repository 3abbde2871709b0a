// The HTTP client that every server call goes through, and the reading of its replies. A reply
// comes from outside and may hold anything, so nothing here trusts its shape: a body that is not
// what was asked for raises, for the caller to turn into its own failure result.
#pragma once

#include <exception>
#include <string>

#include "bridge/python.h"

namespace quenvalor::services {

inline constexpr bridge::Import requests{"requests"};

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
