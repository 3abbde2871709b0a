// Quen5Code.services.socialsync: `SocialSync`, the client of the friends and presence endpoints.
// It opens no connection of its own but goes along the road of the `ServerLink` that it is handed,
// and keeps the player's presence up with a heartbeat that Kivy's clock starts on a thread of its
// own. No failure escapes it: a list call answers (ok, error, items), an action (ok, body), and
// the heartbeat True or False.

#include <string>

#include "bridge/callback.h"
#include "bridge/classes.h"
#include "bridge/clock.h"
#include "bridge/log.h"
#include "bridge/record.h"
#include "bridge/threads.h"
#include "services/http.h"

namespace quenvalor::services {
namespace {

using bridge::Object;

constexpr double kHeartbeatInterval = 30;
constexpr const char* kAllRequests = "?status=all";

Object request(const Object& self, const char* method, const std::string& endpoint,
               const nb::dict& options = {}) {
    return self.get("api").call("request", method, endpoint, **options);
}

// The error that a refused reply describes: its own JSON body, or its status and raw text.
Object safe_error(const Object&, const Object& reply) {
    return guarded([&] { return body_of(reply); },
                   [&](const std::exception&) -> Object {
                       return bridge::record(
                           "message"_a = bridge::fill("Error {}", status_of(reply)),
                           "errors"_a = text_of(reply));
                   });
}

nb::dict exception_info(const std::exception& error) {
    return bridge::record("message"_a = bridge::fill("Exception: {}", error));
}

nb::tuple list(const Object& self, const std::string& endpoint, const char* key) {
    return guarded(
        [&] {
            const Object reply = request(self, "GET", endpoint);
            if (status_of(reply) != 200) {
                return nb::make_tuple(false, safe_error(self, reply), nb::list());
            }
            return nb::make_tuple(true, nb::none(), member(body_of(reply), key, nb::list()));
        },
        [](const std::exception& error) {
            return nb::make_tuple(false, exception_info(error), nb::list());
        });
}

nb::tuple post_json(const Object& self, const std::string& endpoint, const Object& payload) {
    return guarded(
        [&] {
            const Object reply =
                request(self, "POST", endpoint, bridge::record("json"_a = payload));
            const int status = status_of(reply);
            if (status < 200 || status >= 300)
                return nb::make_tuple(false, safe_error(self, reply));
            // The friends panel reads the reply's members, so it has to be an object.
            return nb::make_tuple(true, object_of(body_of(reply)));
        },
        [](const std::exception& error) { return nb::make_tuple(false, exception_info(error)); });
}

void init(const Object& self, const Object& api_client, const Object& heartbeat_interval) {
    self.set("api", api_client);
    self.set("_hb_event", nb::none());
    self.set("heartbeat_interval", heartbeat_interval);
    self.set("_hb_in_flight", false);
}

bool send_heartbeat(const Object& self) {
    return guarded([&] { return status_of(request(self, "POST", "/heartbeat/")) == 200; },
                   [](const std::exception& error) {
                       bridge::package_log.error("Heartbeat error: {}", loggable(error));
                       return false;
                   });
}

// The threads of the heartbeats of every client. Made once and never destroyed, since the Python
// objects in it may not be released after the interpreter.
bridge::Threads& heartbeats() {
    static auto* const threads =
        new bridge::Threads;  // NOLINT(cppcoreguidelines-owning-memory): never freed, on purpose.
    return *threads;
}

void send_in_turn(const Object& self) {
    send_heartbeat(self);
    self.set("_hb_in_flight", false);
}

// Off the UI thread, which a server that holds its answer would hold for the whole time-out: 10 s
// a beat, and with a beat each second the friends panel opened 10.3 s late and a click on its
// Close acted after 50 s. One at a time, so a beat whose turn comes while the last one still
// waits is skipped. Nothing uses the answer.
void beat(const Object& self) {
    if (self.get<bool>("_hb_in_flight")) return;
    self.set("_hb_in_flight", true);
    heartbeats().spawn("heartbeat", send_in_turn, self);
}

// A beat still inside its request when the game ends would abort the interpreter's end. False when
// one is still busy after `patience`.
bool join_heartbeats(double patience) {
    return heartbeats().join(bridge::Seconds(patience));
}

void stop_heartbeat(const Object& self) {
    const Object event = self.get("_hb_event");
    if (event.is_none()) return;
    event.call("cancel");
    self.set("_hb_event", nb::none());
}

void start_heartbeat(const Object& self) {
    const Object running = self.get("_hb_event");
    if (!running.is_none()) running.call("cancel");
    beat(self);
    const bridge::Seconds interval(self.get<double>("heartbeat_interval"));
    self.set("_hb_event", bridge::schedule_interval(bridge::callback(beat, self), interval));
}

nb::tuple list_friends(const Object& self) {
    return list(self, "/friends/", "friends");
}

std::string requests_of(const char* box, bool include_all) {
    return std::string("/friends/") + box + "/" + (include_all ? kAllRequests : "");
}

nb::tuple list_requests(const Object& self, const std::string& path) {
    return list(self, path, "requests");
}

nb::tuple list_inbox(const Object& self, const Object& include_all) {
    return list_requests(self, requests_of("inbox", include_all.as<bool>()));
}

nb::tuple list_outbox(const Object& self, const Object& include_all) {
    return list_requests(self, requests_of("outbox", include_all.as<bool>()));
}

nb::tuple send_friend_request(const Object& self, const Object& email, const Object& message) {
    nb::dict payload = bridge::record("email"_a = email);
    if (message.as<bool>()) payload["message"] = message;
    return post_json(self, "/friends/request-by-email/", payload);
}

nb::tuple accept_request(const Object& self, const Object& request_id) {
    return post_json(self, "/friends/accept/", bridge::record("request_id"_a = request_id));
}

nb::tuple decline_request(const Object& self, const Object& request_id) {
    return post_json(self, "/friends/decline/", bridge::record("request_id"_a = request_id));
}

nb::tuple cancel_request(const Object& self, const Object& request_id) {
    return post_json(self, "/friends/cancel/", bridge::record("request_id"_a = request_id));
}

nb::tuple unfriend(const Object& self, const Object& friend_user_id) {
    return post_json(self, "/friends/unfriend/",
                     bridge::record("friend_user_id"_a = friend_user_id));
}

void define_social_sync(nb::module_& module) {
    bridge::Class(module, "SocialSync")
        .method("__init__", init, "api_client"_a, "heartbeat_interval"_a = kHeartbeatInterval)
        .method("start_heartbeat", start_heartbeat)
        .method("stop_heartbeat", stop_heartbeat)
        .method("send_heartbeat", send_heartbeat)
        .method("list_friends", list_friends)
        .method("list_inbox", list_inbox, "include_all"_a = false)
        .method("list_outbox", list_outbox, "include_all"_a = false)
        .method("_list_requests", list_requests, "path"_a)
        .method("send_friend_request", send_friend_request, "email"_a, "message"_a = "")
        .method("accept_request", accept_request, "request_id"_a)
        .method("decline_request", decline_request, "request_id"_a)
        .method("cancel_request", cancel_request, "request_id"_a)
        .method("unfriend", unfriend, "friend_user_id"_a)
        .method("_post_json", post_json, "path"_a, "payload"_a)
        .method("_safe_error", safe_error, "resp"_a)
        .define();
}

}  // namespace

NB_MODULE(socialsync, module) {
    define_social_sync(module);
    module.def("_join_heartbeats", join_heartbeats, "patience"_a);
}

}  // namespace quenvalor::services
