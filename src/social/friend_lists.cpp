// The panel's list and what its rows do. The list holds no state of its own: every refresh takes
// the server's three lists as its records, friends first, then the requests to the player, then
// the player's own, each in the server's order, and fills every row again from them. A row action
// asks the server and refreshes, whatever the answer, so that the list always shows what the
// server holds.

#include <array>
#include <chrono>
#include <optional>
#include <tuple>

#include "bridge/callback.h"
#include "bridge/clock.h"
#include "bridge/record.h"
#include "bridge/text.h"
#include "services/http.h"
#include "services/server_numbers.h"
#include "social/panel.h"

namespace quenvalor::social {
namespace {

constexpr Text kLoaded{"Loaded {} records", "已加载 {} 行记录"};
constexpr Text kClosed{"Friends panel closed.", "好友面板已关闭。"};
constexpr auto kStopDelay = 0.1s;
constexpr bridge::Seconds kRowsRest = 0.5s;

// One of the server's lists. A request names the other player under `other_user`; a friend is the
// other player.
struct Group {
    const char* list;
    const char* kind;
    const char* other_user;
    const char* failure;
};

constexpr std::array kGroups{
    Group{"list_friends", "friend", nullptr, "Failed to load friends"},
    Group{"list_inbox", "inbox", "from_user", "Failed to load inbox"},
    Group{"list_outbox", "outbox", "to_user", "Failed to load outbox"},
};

// What `bind_data` takes for a record, and the panel's look for the row under "look". A record
// without the ids that the row's buttons send could only fail on the server, so it is left out.
std::optional<nb::dict> row_data(const Widget& panel, const Group& group, const Object& record) {
    const Object user =
        group.other_user ? bridge::field(record, group.other_user).value_or(nb::dict()) : record;
    const auto user_id = bridge::field<long>(user, "id");
    if (!user_id) return std::nullopt;
    nb::dict data = bridge::record(
        "look"_a = panel.get("_row_look"), "controller"_a = panel, "kind"_a = group.kind,
        "user_id"_a = *user_id,
        "nickname"_a = bridge::shown_field(user, "nickname", bridge::kNameLength).value_or(""),
        "email"_a = bridge::shown_field(user, "email", bridge::kAddressLength).value_or(""),
        "current_level"_a =
            services::number_field(user, "current_level", services::kRecordRange, 1));
    if (group.other_user) {
        const auto request_id = bridge::field<long>(record, "id");
        if (!request_id) return std::nullopt;
        data["request_id"] = *request_id;
    } else {
        data["online"] = bridge::field<bool>(record, "online").value_or(false);
    }
    return data;
}

// Adds the group's records to the list's and gives their number; empty when the server did not
// give the list.
std::optional<long> add_group(const Widget& self, const Group& group, nb::list& records) {
    const auto [ok, error, items] =
        nb::cast<std::tuple<Object, Object, Object>>(self.get("service").call(group.list));
    if (!ok.as<bool>() || !nb::isinstance<nb::list>(items)) {
        set_info(self, message_of(error, group.failure));
        return std::nullopt;
    }
    long rows = 0;
    for (const nb::handle item : nb::borrow<nb::list>(items)) {
        const auto data = row_data(self, group, nb::borrow(item));
        if (!data) continue;
        records.append(*data);
        ++rows;
    }
    return rows;
}

// The list's rows go to a cache of Kivy's when the list fills them again, and that cache outlives
// the panel: a row keeps nothing of the panel once its record is gone, and takes it back from the
// next record that it is filled with.
void release_rows(const Widget& self) {
    const Object adapter = self.get("scroll").get("view_adapter");
    nb::list rows = nb::borrow<nb::dict>(adapter.get("views")).values();
    for (const nb::handle kind : nb::borrow<nb::dict>(adapter.get("dirty_views")).values()) {
        rows.extend(nb::borrow<nb::dict>(kind).values());
    }
    for (const nb::handle row : rows) {
        nb::setattr(row, "controller", nb::none());
    }
}

double clock_seconds() {
    return bridge::Seconds(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The action's failure stays on the info line, over what the refresh wrote there.
//
// The refresh moves every row below the acted-on one up into its place, so the second click of a
// double click would act on another row: after an action no row of the panel acts for a moment.
// The moment counts from the action's end, since the second click waits while the server answers.
void act(const Widget& self, const char* call, const Object& id, const char* failure) {
    if (clock_seconds() < self.get<double>("_rows_rest_until")) return;
    // All that this press sends shares one time-out, the refresh after it included.
    const services::ActionScope action;
    const auto [ok, body] =
        nb::cast<std::tuple<Object, Object>>(self.get("service").call(call, id));
    self.call("refresh_all");
    if (!ok.as<bool>()) set_info(self, message_of(body, failure));
    self.set("_rows_rest_until", clock_seconds() + kRowsRest.count());
}

void stop_presence(const Widget& self) {
    const Object service = self.get("service");
    if (service.has("stop_heartbeat")) service.call("stop_heartbeat");
}

}  // namespace

void refresh_all(const Widget& self) {
    // The three lists share one time-out, and within an action its own.
    const services::ActionScope action;
    nb::list records;
    long rows = 0;
    bool is_complete = true;
    for (const Group& group : kGroups) {
        const auto added = add_group(self, group, records);
        rows += added.value_or(0);
        is_complete = is_complete && added.has_value();
    }
    // The language and the font as they are now, as for rows that were made now.
    const auto look = self.get<nb::dict>("_row_look");
    look["language"] = self.get("language");
    look["font_name"] = self.get("font_name");
    release_rows(self);
    // Kivy fires no change for records equal to the last ones, as an unchanged list or a refused
    // action gives, and the rows would keep no panel: `apply_theme` fills them all again.
    self.get("scroll").set("data", records);
    self.call("apply_theme");
    if (is_complete)
        set_info(self, nb::str(kLoaded.in(shown_in(self.get("language")), rows).c_str()));
}

void accept(const Widget& self, const Object& request_id) {
    act(self, "accept_request", request_id, "Failed to accept request");
}

void decline(const Widget& self, const Object& request_id) {
    act(self, "decline_request", request_id, "Failed to decline request");
}

void cancel(const Widget& self, const Object& request_id) {
    act(self, "cancel_request", request_id, "Failed to cancel request");
}

void unfriend(const Widget& self, const Object& user_id) {
    act(self, "unfriend", user_id, "Failed to unfriend");
}

void close_panel(const Widget& self) {
    for (const nb::handle timer : self.get<nb::tuple>("_start_timers")) {
        nb::borrow<Object>(timer).call("cancel");
    }
    bridge::schedule_once(bridge::callback(stop_presence, self), kStopDelay);
    const Widget parent = self.get("parent");
    if (parent.is_none()) return;
    // The closing text is English only for "ENG".
    const bool is_english = self.get("language").equal(nb::str("ENG"));
    if (parent.has("message_label")) {
        parent.get("message_label").set("text", is_english ? kClosed.english : kClosed.chinese);
    }
    parent.call("remove_widget", self);
}

}  // namespace quenvalor::social
