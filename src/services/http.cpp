#include "services/http.h"

#include <cstring>
#include <string_view>
#include <utility>

#include "bridge/callback.h"
#include "services/actions.h"
#include "services/deadline.h"
#include "services/unpacking.h"

namespace quenvalor::services {
namespace {

using bridge::Import;
using bridge::Object;

constexpr Import urljoin{"urllib.parse", "urljoin"};
constexpr Import urlsplit{"urllib.parse", "urlsplit"};
constexpr int kRedirectLimit = 5;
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

// One call while it is being made: its deadline, the site within which it may be redirected, and
// what it has taken in so far, the header lines and bodies of every reply as they came and the
// bodies once unpacked. The framing of a chunked body is not among them: the HTTP client strips it
// before the body reaches `read_body`.
struct Call {
    Call(bridge::Seconds timeout, Object site, std::size_t limit)
        : timeout(timeout), deadline(timeout), site(std::move(site)), limit(limit) {}

    bridge::Seconds timeout;
    Deadline deadline;
    Object site;
    std::size_t limit;
    std::size_t as_it_came = 0;
    std::size_t unpacked = 0;
};

// The call that this thread is making, if it is making one. Redirects are followed on the thread
// that made the request, so every reply of a call finds it here.
thread_local Call* current_call = nullptr;

// Makes a call this thread's for as long as it lives.
class CurrentCall {
public:
    explicit CurrentCall(Call& call) : outer_(std::exchange(current_call, &call)) {}
    ~CurrentCall() { current_call = outer_; }
    CurrentCall(const CurrentCall&) = delete;
    CurrentCall& operator=(const CurrentCall&) = delete;

private:
    Call* outer_;
};

// Python announces every connect of a socket to its audit hooks, on the thread that connects and
// before it does: the one place where the sockets of the HTTP client can be seen from outside it.
// Each connect gets no more time than its call has left, since shutting a socket down does not end
// a connect under way here, and some systems refuse to shut down a socket that is not connected.
// A connect that would begin after the deadline is refused with a time-out, as one that found no
// answer in time, so the HTTP client gives up on each address that is left.
int on_audit(const char* event, PyObject* arguments, void*) {
    Call* const call = current_call;
    if (!call || std::strcmp(event, "socket.connect") != 0) return 0;
    const double left = call->deadline.remaining().count();
    if (left <= 0) {
        PyErr_SetString(PyExc_TimeoutError, "The call had no time left to connect.");
        return -1;
    }
    const nb::handle socket = PyTuple_GetItem(arguments, 0);
    try {
        const nb::object timeout = socket.attr("gettimeout")();
        if (timeout.is_none() || nb::cast<double>(timeout) > left) {
            socket.attr("settimeout")(left);
        }
        call->deadline.watch(nb::cast<NativeSocket>(socket.attr("fileno")()));
    } catch (const nb::python_error&) {
        // A socket that cannot be watched is still bounded by each of its waits.
        PyErr_Clear();
    }
    return 0;
}

void watch_connects() {
    static const int refused = PySys_AddAuditHook(on_audit, nullptr);
    // Only another hook can refuse; each wait of the call still has its own limit then.
    if (refused) PyErr_Clear();
}

constexpr const char* kActionsName = "Quen5Code.services.serverlink._actions";

Actions& shared_actions() {
    // Looked up once the first call needs it, when serverlink has long been imported.
    static Actions& actions = *[] {
        void* const found = PyCapsule_Import(kActionsName, 0);
        if (!found) throw nb::python_error();
        return static_cast<Actions*>(found);
    }();
    return actions;
}

// What of its time-out a call may take, within the action of its thread; none, once the action
// has failed or spent its time, and then the call is not made.
bridge::Seconds allowed_time(bridge::Seconds timeout) {
    const bridge::Seconds allowed = shared_actions().allowance(timeout);
    if (allowed <= bridge::Seconds::zero()) {
        raise_failure("ConnectTimeout",
                      "Not sent: an earlier call of the same action found no answer in time.");
    }
    return allowed;
}

// Options of the HTTP client that would take a call out of its bounds.
void refuse_unbounded(const nb::dict& options) {
    for (const char* name : {"timeout", "stream", "hooks"}) {
        if (options.contains(name)) {
            throw nb::type_error(
                bridge::fill("fetch() takes no '{}': the bounds of a call are its own", name)
                    .c_str());
        }
    }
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

[[noreturn]] void refuse_length(const Call& call) {
    raise_failure("RequestException",
                  bridge::fill("The replies are longer than {} bytes.", call.limit));
}

void take_in(const Call& call, std::size_t& taken, std::size_t size) {
    taken += size;
    if (taken > call.limit) refuse_length(call);
}

// The head of a reply as it came: the header lines that the HTTP client read, and after a line
// that it could not read, the rest of the head, which it keeps aside as the head's "payload".
std::size_t head_size(const Object& reply) {
    constexpr std::size_t kLineFrame = 4;  // ": " and the line break.
    const Object raw = reply.get("raw");
    std::size_t size = 0;
    for (const nb::handle line : raw.get("headers").call("items")) {
        size += nb::len(nb::object(line[0])) + nb::len(nb::object(line[1])) + kLineFrame;
    }
    const Object head = nb::getattr(raw, "_original_response", nb::none());
    if (head.is_none()) return size;
    const Object message = head.get("msg");
    const Object rest = message.call("get_payload");
    return size + nb::len(nb::isinstance<nb::str>(rest) ? rest : message.call("as_string"));
}

// The game signs in with its tokens: a server's cookies are neither kept nor sent back, and so
// never read. The HTTP client reads them from the head that it was given, after this hook.
void forget_cookies(const Object& reply) {
    const Object head = nb::getattr(reply.get("raw"), "_original_response", nb::none());
    if (head.is_none()) return;
    for (const char* name : {"Set-Cookie", "Set-Cookie2"}) {
        head.get("msg").attr("__delitem__")(name);
    }
}

// The body, read to its end as it came and unpacked here, so that both count towards the call's
// limit, and kept where the reply's `content` looks for it.
void read_body(Call& call, const Object& reply) {
    Unpacking unpacking(reply.get("headers").call<std::string>("get", "content-encoding", ""));
    nb::list parts;
    const Object pieces = reply.get("raw").call("stream", kChunk, "decode_content"_a = false);
    for (const nb::handle piece : pieces) {
        take_in(call, call.as_it_came, nb::len(piece));
        auto unpacked = unpacking.unpack(nb::borrow<nb::bytes>(piece), call.limit - call.unpacked);
        if (!unpacked) refuse_length(call);
        take_in(call, call.unpacked, nb::len(*unpacked));
        parts.append(*unpacked);
    }
    reply.set("_content", nb::bytes("", 0).attr("join")(parts));
    reply.set("_content_consumed", true);
}

[[noreturn]] void raise_timeout(const Call& call) {
    raise_failure("ReadTimeout", bridge::fill("Read timed out: no whole reply within {} s.",
                                              call.timeout.count()));
}

// Every reply of a call comes here as it arrives, each redirect's too, before the HTTP client
// follows it anywhere or reads its cookies.
void take_reply(const Object& reply) {
    Call* const call = current_call;
    if (!call) raise_failure("RequestException", "A reply came outside of its call.");
    try {
        forget_cookies(reply);
        take_in(*call, call->as_it_came, head_size(reply));
        if (reply.get<bool>("is_redirect")) {
            const Object target =
                urljoin(reply.get("url"), reply.get("headers").call("get", "location"));
            if (!origin_of(target).equal(call->site)) {
                const std::string away = loggable(target);
                raise_failure("RequestException",
                              "The server redirected the request to another site: " + away);
            }
        }
        read_body(*call, reply);
        // A body without a length ends where the connection does, and so where the deadline
        // shut it down: what came until then is no whole reply.
        if (call->deadline.has_cut_off()) raise_timeout(*call);
    } catch (...) {
        reply.call("close");
        throw;
    }
}

// The HTTP client would take a user name and password for the host from the user's ~/.netrc, for
// every request without the game's token and again after each redirect, over the game's own. The
// environment still gives the proxies and the certificates to trust, as the HTTP client reads
// them; then the session reads nothing more of it.
void trust_no_files(const Object& session, const std::string& url) {
    const Object environment =
        session.call("merge_environment_settings", url, nb::dict(), true, nb::none(), nb::none());
    session.set("proxies", environment["proxies"]);
    session.set("verify", environment["verify"]);
    session.set("trust_env", false);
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

Object fetch_within(const std::string& method, const std::string& url, bridge::Seconds timeout,
                    const nb::dict& options, std::size_t limit) {
    watch_connects();
    Call call(timeout, origin_of(nb::str(url.c_str())), limit);
    const CurrentCall current(call);

    const Object session = requests.call("Session");
    session.set("max_redirects", kRedirectLimit);
    trust_no_files(session, url);
    // Only what `Unpacking` can undo, whatever else the HTTP client could.
    session.get("headers")["Accept-Encoding"] = "gzip, deflate";
    session.get("hooks")["response"].attr("append")(bridge::callback(take_reply));
    Object reply;
    try {
        reply = session.call("request", method, url, "timeout"_a = timeout.count(),
                             "stream"_a = true, **options);
    } catch (const nb::python_error& error) {
        session.call("close");
        if (call.deadline.has_cut_off() && !is_connect_failure(error)) raise_timeout(call);
        throw;
    }
    session.call("close");
    if (call.deadline.has_cut_off()) raise_timeout(call);
    return reply;
}

}  // namespace

Object origin_of(const Object& url) {
    const Object parts = urlsplit(url);
    const auto scheme = parts.get<std::string>("scheme");
    Object port = parts.get("port");
    if (port.is_none()) port = nb::int_(scheme == "https" ? kHttpsPort : kHttpPort);
    return nb::make_tuple(scheme, parts.get("hostname"), port);
}

bool is_header_safe(std::string_view value) {
    return value.find_first_of(kBreaks) == std::string_view::npos &&
           (value.empty() || kWhiteSpace.find(value.front()) == std::string_view::npos);
}

Object fetch(const std::string& method, const std::string& url, bridge::Seconds timeout,
             const nb::dict& options, std::size_t limit) {
    refuse_unbounded(options);
    check_header_values(options);
    try {
        return fetch_within(method, url, allowed_time(timeout), options, limit);
    } catch (const nb::python_error& error) {
        // A call that timed out or found no connection fails the rest of its action.
        if (failure_of(error) != Failure::Other) shared_actions().fail();
        throw;
    }
}

ActionScope::ActionScope(bridge::Seconds limit) {
    shared_actions().begin(limit);
}

ActionScope::~ActionScope() {
    shared_actions().end();
}

bool ActionScope::has_failed() const {
    return shared_actions().has_failed();
}

void publish_actions(nb::module_& module) {
    static Actions actions;
    module.attr("_actions") = nb::capsule(&actions, kActionsName);
}

Failure failure_of(const std::exception& error) {
    if (is(error, "ConnectionError")) return Failure::NoConnection;
    return is(error, "Timeout") ? Failure::TimedOut : Failure::Other;
}

bool is_client_failure(const std::exception& error) {
    return is(error, "RequestException");
}

bool is_unsent(const std::exception& error) {
    if (is(error, "ConnectTimeout") || is(error, "InvalidHeader")) return true;
    if (!is(error, "ConnectionError")) return false;
    // The HTTP client wraps the failure of its connection pool, whose reason is the connect's own.
    const Object reasons = dynamic_cast<const nb::python_error&>(error).value().attr("args");
    if (nb::len(reasons) == 0) return false;
    const Object reason = nb::getattr(reasons[0], "reason", reasons[0]);
    return nb::isinstance(reason, Import{"urllib3.exceptions", "NewConnectionError"}.get());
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
