#include "services/http.h"

#include <cstring>
#include <string_view>
#include <utility>

#include "bridge/callback.h"
#include "services/deadline.h"

namespace quenvalor::services {
namespace {

using bridge::Import;
using bridge::Object;

constexpr Import urljoin{"urllib.parse", "urljoin"};
constexpr Import urlsplit{"urllib.parse", "urlsplit"};
constexpr std::size_t kChunk = std::size_t{64} * 1024;
constexpr int kHttpPort = 80;
constexpr int kHttpsPort = 443;
constexpr std::string_view kBreaks{"\r\n\0", 3};
constexpr std::string_view kWhiteSpace = " \t\r\n\v\f";

Object exception_type(const char* kind) {
    return requests.get().get("exceptions").get(kind);
}

bool is(const std::exception& error, const char* kind) {
    const auto* python_error = dynamic_cast<const nb::python_error*>(&error);
    return python_error && python_error->matches(exception_type(kind));
}

[[noreturn]] void raise_failure(const char* kind, const std::string& message) {
    PyErr_SetString(exception_type(kind).ptr(), message.c_str());
    throw nb::python_error();
}

// The deadline of the call that this thread is making, if it is making one.
thread_local Deadline* current_deadline = nullptr;

// Makes a deadline this thread's for as long as it lives.
class CurrentCall {
public:
    explicit CurrentCall(Deadline& deadline) : outer_(std::exchange(current_deadline, &deadline)) {}
    ~CurrentCall() { current_deadline = outer_; }
    CurrentCall(const CurrentCall&) = delete;
    CurrentCall& operator=(const CurrentCall&) = delete;

private:
    Deadline* outer_;
};

// Python announces every connect of a socket to its audit hooks, on the thread that connects and
// before it does: the one place where the sockets of the HTTP client can be seen from outside it.
int on_audit(const char* event, PyObject* arguments, void*) {
    Deadline* const deadline = current_deadline;
    if (!deadline || std::strcmp(event, "socket.connect") != 0) return 0;
    const nb::object number =
        nb::steal(PyObject_CallMethod(PyTuple_GetItem(arguments, 0), "fileno", nullptr));
    if (!number.is_valid()) {
        // A socket that cannot be watched is still bounded by each of its waits.
        PyErr_Clear();
        return 0;
    }
    deadline->watch(PyLong_AsSsize_t(number.ptr()));
    return 0;
}

void watch_connects() {
    static const int refused = PySys_AddAuditHook(on_audit, nullptr);
    // Only another hook can refuse; each wait of the call still has its own limit then.
    if (refused) PyErr_Clear();
}

// The header's name, never its value, which may be a token.
void check_header_values(const nb::dict& options) {
    if (!options.contains("headers")) return;
    for (const auto [name, value] : nb::borrow<nb::dict>(options["headers"])) {
        const bool is_safe =
            nb::isinstance<nb::str>(value) && is_header_safe(nb::cast<std::string>(value));
        if (!is_safe)
            raise_failure("InvalidHeader", bridge::fill("Invalid value for the header {}", name));
    }
}

// Scheme, host and port, with the port that the scheme implies when the address names none.
Object origin_of(const Object& url) {
    const Object parts = urlsplit(url);
    const auto scheme = parts.get<std::string>("scheme");
    Object port = parts.get("port");
    if (port.is_none()) port = nb::int_(scheme == "https" ? kHttpsPort : kHttpPort);
    return nb::make_tuple(scheme, parts.get("hostname"), port);
}

// The body, read to its end unless it passes the limit, and kept where the reply's `content`
// looks for it.
void read_body(const Object& reply) {
    nb::list chunks;
    std::size_t size = 0;
    for (const nb::handle chunk : reply.call("iter_content", kChunk)) {
        size += nb::len(chunk);
        if (size > kReplyLimit) {
            reply.call("close");
            raise_failure("RequestException",
                          bridge::fill("The reply is longer than {} bytes.", kReplyLimit));
        }
        chunks.append(chunk);
    }
    reply.set("_content", nb::bytes("", 0).attr("join")(chunks));
}

// Every reply of a call comes here as it arrives, each redirect's too, before the HTTP client
// follows it anywhere.
void take_reply(const Object& site, const Object& reply) {
    if (reply.get<bool>("is_redirect")) {
        const Object target =
            urljoin(reply.get("url"), reply.get("headers").call("get", "location"));
        if (!origin_of(target).equal(site)) {
            reply.call("close");
            raise_failure("RequestException",
                          "The server redirected the request to another site: " + loggable(target));
        }
    }
    read_body(reply);
}

// Whether the call failed while it was still connecting: the HTTP client tells that apart only
// for a connect that ran out of its own time.
bool is_connect_failure(const nb::python_error& error) {
    if (error.matches(exception_type("ConnectTimeout"))) return true;
    if (!error.matches(exception_type("ConnectionError"))) return false;
    const Object reasons = error.value().attr("args");
    if (nb::len(reasons) == 0) return false;
    const Object reason = nb::getattr(reasons[0], "reason", nb::none());
    return nb::isinstance(reason, Import{"urllib3.exceptions", "ConnectTimeoutError"}.get());
}

}  // namespace

bool is_header_safe(std::string_view value) {
    return value.find_first_of(kBreaks) == std::string_view::npos &&
           (value.empty() || kWhiteSpace.find(value.front()) == std::string_view::npos);
}

Object fetch(const std::string& method, const std::string& url, bridge::Seconds timeout,
             const nb::dict& options) {
    check_header_values(options);
    watch_connects();
    Deadline deadline(timeout);
    const CurrentCall current(deadline);

    const Object session = requests.call("Session");
    session.get("hooks")["response"].attr("append")(
        bridge::callback(take_reply, origin_of(nb::str(url.c_str()))));
    try {
        Object reply = session.call("request", method, url, "timeout"_a = timeout.count(),
                                    "stream"_a = true, **options);
        session.call("close");
        return reply;
    } catch (const nb::python_error& error) {
        session.call("close");
        if (deadline.has_cut_off() && !is_connect_failure(error)) {
            raise_failure("ReadTimeout", bridge::fill("Read timed out: no whole reply within {} s.",
                                                      timeout.count()));
        }
        throw;
    }
}

Failure failure_of(const std::exception& error) {
    if (is(error, "ConnectionError")) return Failure::NoConnection;
    return is(error, "Timeout") ? Failure::TimedOut : Failure::Other;
}

bool is_client_failure(const std::exception& error) {
    return is(error, "RequestException");
}

int status_of(const bridge::Object& reply) {
    return reply.get<int>("status_code");
}

bridge::Object body_of(const bridge::Object& reply) {
    return reply.call("json");
}

nb::dict object_of(const bridge::Object& body) {
    if (!nb::isinstance<nb::dict>(body)) {
        throw nb::type_error(
            bridge::fill("the reply is {}, not a JSON object", nb::type_name(body.type())).c_str());
    }
    return nb::borrow<nb::dict>(body);
}

bridge::Object member(const bridge::Object& body, const char* key, const bridge::Object& fallback) {
    return object_of(body).get(key, fallback);
}

bridge::Object member_or(const bridge::Object& body, const char* key,
                         const bridge::Object& fallback) {
    const bridge::Object value = member(body, key, fallback);
    return value.is_none() ? fallback : value;
}

std::string text_of(const bridge::Object& reply) {
    return reply.get<std::string>("text");
}

}  // namespace quenvalor::services
