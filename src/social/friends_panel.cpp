// FriendsPanel: the friends overlay over the game table. A top bar holds the e-mail box and the
// buttons Request, Invite, Refresh and Close; below it an info line reports, and a scrolling list
// shows a row for each friend and each friend request. The owner sets the theme's properties and
// then calls `apply_theme`; only the background repaints by itself.
//
// The list is a RecycleView (`scroll`) whose layout (`grid`) holds only the rows on the screen,
// filled from the records of its `data` as it scrolls: a list of any length that a reply can carry
// opens at once. A row made at once for each of 1,000 friends held the window for 8.3 s.
//
// The list's first loading and the heartbeat of the player's presence start a moment after the
// panel is made, so that it is on the screen before the first request to the server.

#include <algorithm>

#include "bridge/clock.h"
#include "bridge/record.h"
#include "bridge/text.h"
#include "social/panel.h"
#include "widgets/widgetry.h"

namespace quenvalor::social {
namespace {

constexpr Import kFriendsPanel = own("FriendsPanel");
// A line as tall as any: an accent above, a descender below and a Chinese character.
constexpr const char* kTallestLine = "Ágy国";

constexpr Text kEmailHint{"Email", "电子邮件"};
constexpr Text kRequest{"Request", "加好友"};
constexpr Text kInvite{"Invite", "邀请"};
constexpr Text kRefresh{"Refresh", "刷新"};
constexpr Text kClose{"Close", "关闭"};

constexpr Colour kBackground{0.1, 0.1, 0.12, 1};
constexpr Colour kListBackground{0.1, 0.11, 0.13, 1};
constexpr Colour kRowBackground{0.18, 0.2, 0.24, 1};
constexpr Colour kText{1, 1, 1, 1};
constexpr Colour kOnline{0, 1, 0, 1};
constexpr Colour kOffline{0.6, 0.6, 0.6, 1};
constexpr const char* kDefaultFont = "NotoSansSC-Regular.ttf";
constexpr double kDefaultFontSize = 14;
constexpr double kTopBarShare = 0.1;
constexpr double kInfoBarShare = 0.08;
constexpr double kListShare = 0.82;

constexpr double kSpacing = 5;
constexpr double kPadding = 5;
constexpr double kRowSpacing = 6;
constexpr double kInputShare = 0.4;
constexpr double kButtonShare = 0.15;
constexpr double kInputFontFactor = 0.9;
// A row is a little taller than the top bar, and follows it as the window is resized.
constexpr double kRowHeightFactor = 1.2;
// A row's height until the top bar has one.
constexpr double kRowHeight = 32;
constexpr auto kButtonPause = 0.5s;
constexpr auto kStartDelay = 0.1s;

void update_bg_rect(const Widget& self) {
    const Object rectangle = self.get("_bg_rect");
    rectangle.set("pos", self.get("pos"));
    rectangle.set("size", self.get("size"));
}

void update_bg_color(const Widget& self) {
    self.get("_bg_color_instr").set("rgba", self.get("bg_color"));
}

void update_list_bg(const Widget& self) {
    const Widget container = self.get("list_container");
    const Object rectangle = self.get("_list_bg_rect");
    rectangle.set("pos", container.get("pos"));
    rectangle.set("size", container.get("size"));
}

// The height of a line of the rows' text, in their font at their size, as Kivy lays it out.
double line_height(const Widget& self) {
    const Object font =
        kTextLayout("font_size"_a = self.get("font_sp"), "font_name"_a = self.get("font_name"));
    return nb::cast<bridge::Size>(font.call("get_extents", kTallestLine)).height;
}

// Rows follow the top bar, but never leave their two lines of text less than they need: at
// 1280x800, with the font of 20 px that the table gives the panel there, the bar leaves a row
// 52 px, and two lines of 25 px with the row's padding need 60.
void rows_follow_top_bar(const Widget& self) {
    const double text = kRowLines * line_height(self) + 2 * bridge::dp(kRowPadding);
    const double bar = self.get<Widget>("top_bar").get<double>("height") * kRowHeightFactor;
    self.get<Widget>("grid").set("default_size", nb::make_tuple(nb::none(), std::max(bar, text)));
}

// A service without a heartbeat is no error: the player only does not show as online.
void start_presence(const Widget& self) {
    const Object service = self.get("service");
    if (service.has("start_heartbeat")) service.call("start_heartbeat");
}

void first_load(const Widget& self) {
    self.call("refresh_all");
}

Widget make_top_bar(const Widget& self, Language shown) {
    const Object font = self.get("font_name");
    const auto share = [](double width) { return nb::make_tuple(width, 1); };
    const Widget input =
        kivy::TextInput("multiline"_a = false, "hint_text"_a = kEmailHint.in(shown),
                        "font_name"_a = font, "size_hint"_a = share(kInputShare));
    const auto button = [&](const Text& caption) {
        return widgets::RoundedButton("text"_a = caption.in(shown),
                                      "size_hint"_a = share(kButtonShare), "font_name"_a = font);
    };
    const Widget send = button(kRequest);
    const Widget refer = button(kInvite);
    const Widget refresh = button(kRefresh);
    const Widget close = widgets::RoundedButton(
        "text"_a = kClose.in(shown), "size_hint"_a = share(kButtonShare), "font_name"_a = font,
        "on_release"_a =
            bridge::callback([](const Widget& panel) { panel.call("close_panel"); }, self));

    send.debounced(kButtonPause, [](const Widget& panel) { panel.call("_on_send"); }, self);
    // The language and the nickname as they are at the release.
    refer.debounced(
        kButtonPause,
        [](const Widget& panel) {
            panel.call("refer_friends", panel.get("language"), panel.get("my_nickname"));
        },
        self);
    refresh.debounced(kButtonPause, [](const Widget& panel) { panel.call("refresh_all"); }, self);

    self.with("email_input"_a = input, "btn_send"_a = send, "btn_refer"_a = refer,
              "btn_refresh"_a = refresh, "btn_close"_a = close);
    const Widget bar =
        kivy::BoxLayout("orientation"_a = "horizontal", "spacing"_a = bridge::dp(kSpacing),
                        "size_hint"_a = nb::make_tuple(1, self.get("top_bar_ratio")));
    return bar.add({input, send, refer, refresh, close});
}

Widget make_list(const Widget& self) {
    const Widget container =
        kivy::BoxLayout("orientation"_a = "vertical", "padding"_a = nb::make_tuple(0, 0),
                        "size_hint"_a = nb::make_tuple(1, self.get("list_ratio")));
    const Object canvas = container.get("canvas").get("before");
    self.set("_list_bg_color_instr", draw(canvas, kivy::Color(*self.get("list_bg_color"))));
    self.set("_list_bg_rect", draw(canvas, kivy::Rectangle()));
    container.on("pos", self.get("_update_list_bg")).on("size", self.get("_update_list_bg"));

    const Widget scroll = kivy::RecycleView("size_hint"_a = nb::make_tuple(1, 1));
    const Widget grid = kivy::RecycleGridLayout(
        "cols"_a = 1, "spacing"_a = bridge::dp(kRowSpacing), "padding"_a = nb::make_tuple(0, 0),
        "size_hint"_a = nb::make_tuple(1, nb::none()), "viewclass"_a = FriendRow.get(),
        "default_size_hint"_a = nb::make_tuple(1, nb::none()),
        "default_size"_a = nb::make_tuple(nb::none(), bridge::dp(kRowHeight)));
    grid.on("minimum_height", grid.get("setter")("height"));
    self.with("list_container"_a = container, "scroll"_a = scroll, "grid"_a = grid);
    scroll.add(grid);
    return container.add(scroll);
}

void init(const Widget& self, const Object& service, const Object& language,
          const Object& my_nickname, const nb::kwargs& kwargs) {
    kFriendsPanel.super(self).attr("__init__")(**kwargs);
    self.with("orientation"_a = "vertical", "spacing"_a = bridge::dp(kSpacing),
              "padding"_a = bridge::dp(kPadding), "size_hint"_a = nb::make_tuple(1, 1));
    self.with("service"_a = service, "language"_a = language, "my_nickname"_a = my_nickname);

    const Object canvas = self.get("canvas").get("before");
    self.set("_bg_color_instr", draw(canvas, kivy::Color(*self.get("bg_color"))));
    self.set("_bg_rect",
             draw(canvas, kivy::Rectangle("size"_a = self.get("size"), "pos"_a = self.get("pos"))));
    self.on("pos", self.get("_update_bg_rect")).on("size", self.get("_update_bg_rect"));
    self.on("bg_color", self.get("_update_bg_color"));

    const Widget top_bar = make_top_bar(self, shown_in(language));
    self.set("top_bar", top_bar);
    self.add(top_bar);
    // One line, which a server's message longer than the panel is wide ends in "…" rather than
    // run past the panel's edges.
    const Widget info = kivy::Label("text"_a = "", "font_name"_a = self.get("font_name"),
                                    "size_hint"_a = nb::make_tuple(1, self.get("info_bar_ratio")),
                                    "halign"_a = "center", "valign"_a = "middle",
                                    "shorten"_a = true, "shorten_from"_a = "right");
    info.text_within_size();
    self.set("info_label", info);
    self.add(info);
    self.add(make_list(self));
    top_bar.on("height", rows_follow_top_bar, self);

    // Kept, so that a panel closed before they fire neither beats nor loads. Timers of the same
    // delay fire in the order they were set, and the heartbeat comes first: one statement each,
    // since the order in which a call's arguments are worked out is open.
    const Object presence =
        bridge::schedule_once(bridge::callback(start_presence, self), kStartDelay);
    const Object load = bridge::schedule_once(bridge::callback(first_load, self), kStartDelay);
    self.set("_start_timers", nb::make_tuple(presence, load));
    self.set("_rows_rest_until", 0.0);
    self.set("_row_look", nb::dict());
    self.call("apply_theme");
}

// The panel lies over the table as a modal surface does: a touch within it that none of its own
// widgets takes (on the info line, in a gap, on a row's text) goes no further, or the table's
// buttons beneath would act on it, New among them, which ends the round in play. The same holds
// for its moves and its end, and for the mouse wheel, which is a touch that the list takes first.
Object keep_touch(const Widget& self, const Object& touch, const char* event) {
    if (const Object taken = kFriendsPanel.super(self).attr(event)(touch); taken.as<bool>()) {
        return taken;
    }
    const bridge::Point at = touch.get<bridge::Point>("pos");
    return nb::bool_(self.call<bool>("collide_point", at.x, at.y));
}

Object on_touch_down(const Widget& self, const Object& touch) {
    return keep_touch(self, touch, "on_touch_down");
}

Object on_touch_move(const Widget& self, const Object& touch) {
    return keep_touch(self, touch, "on_touch_move");
}

Object on_touch_up(const Widget& self, const Object& touch) {
    return keep_touch(self, touch, "on_touch_up");
}

}  // namespace

void apply_theme(const Widget& self) {
    const Object font_sp = self.get("font_sp");
    self.get("_bg_color_instr").set("rgba", self.get("bg_color"));
    const Widget info = self.get("info_label");
    info.set("color", self.get("text_color"));
    info.set("font_size", font_sp);
    self.get("email_input").set("font_size", font_sp.as<double>() * kInputFontFactor);
    for (const char* button : {"btn_send", "btn_refer", "btn_refresh", "btn_close"}) {
        self.get(button).set("font_size", font_sp);
    }
    self.get("top_bar").set("size_hint_y", self.get("top_bar_ratio"));
    info.set("size_hint_y", self.get("info_bar_ratio"));
    self.get("list_container").set("size_hint_y", self.get("list_ratio"));
    self.get("_list_bg_color_instr").set("rgba", self.get("list_bg_color"));
    update_list_bg(self);

    // The rows on the screen take the styles now. On the next frame the list fills every row again
    // from its records, which carry the look: also the rows that Kivy keeps aside, unfilled, for
    // the records that scrolled away and brings back at their own places.
    const nb::dict styles =
        bridge::record("font_sp"_a = font_sp, "text_color"_a = self.get("text_color"),
                       "row_bg_color"_a = self.get("row_bg_color"),
                       "dot_online_color"_a = self.get("dot_online_color"),
                       "dot_offline_color"_a = self.get("dot_offline_color"));
    self.get<nb::dict>("_row_look").update(styles);
    const Object row_class = FriendRow.get();
    for (const Widget& row : self.get<Widget>("grid").children()) {
        if (nb::isinstance(row, row_class)) row.call("set_styles", **styles);
    }
    self.get("scroll").call("refresh_from_data");
    rows_follow_top_bar(self);
}

// The server's messages come here, so the line takes any value.
void set_info(const Widget& self, const Object& text) {
    const std::string shown = text.as<bool>() ? bridge::shown(text, bridge::kMessageLength) : "";
    self.get("info_label").set("text", shown);
}

Object message_of(const Object& reply, const char* fallback) {
    if (nb::isinstance<nb::dict>(reply) && nb::borrow<nb::dict>(reply).contains("message")) {
        return reply["message"];
    }
    return nb::str(fallback);
}

void define_friends_panel(nb::module_& module) {
    const nb::none none;
    Class(module, "FriendsPanel", {kivy::BoxLayout})
        .property("service", kivy::ObjectProperty(none, "allownone"_a = true))
        .property("bg_color", kivy::ListProperty(to_list(kBackground)))
        .property("list_bg_color", kivy::ListProperty(to_list(kListBackground)))
        .property("row_bg_color", kivy::ListProperty(to_list(kRowBackground)))
        .property("text_color", kivy::ListProperty(to_list(kText)))
        .property("dot_online_color", kivy::ListProperty(to_list(kOnline)))
        .property("dot_offline_color", kivy::ListProperty(to_list(kOffline)))
        .property("font_name", kivy::StringProperty(kDefaultFont))
        .property("font_sp", kivy::NumericProperty(kDefaultFontSize))
        .property("top_bar_ratio", kivy::NumericProperty(kTopBarShare))
        .property("info_bar_ratio", kivy::NumericProperty(kInfoBarShare))
        .property("list_ratio", kivy::NumericProperty(kListShare))
        .method("__init__", init, "service"_a, "language"_a = "ENG", "my_nickname"_a = "",
                "kwargs"_a)
        .slot("_update_bg_rect", update_bg_rect)
        .slot("_update_bg_color", update_bg_color)
        .method("apply_theme", apply_theme)
        .slot("_update_list_bg", update_list_bg)
        .method("refresh_all", refresh_all)
        .method("accept", accept, "request_id"_a)
        .method("decline", decline, "request_id"_a)
        .method("cancel", cancel, "request_id"_a)
        .method("unfriend", unfriend, "user_id"_a)
        .method("_on_send", on_send)
        .method("_set_info", set_info, "text"_a)
        .method("open_invite_popup", open_invite_popup, "email"_a, "language"_a = "ENG")
        .method("refer_friends", refer_friends, "language"_a = "ENG", "my_nickname"_a = "")
        .method("close_panel", close_panel)
        .method("on_touch_down", on_touch_down, "touch"_a)
        .method("on_touch_move", on_touch_move, "touch"_a)
        .method("on_touch_up", on_touch_up, "touch"_a)
        .define();
}

}  // namespace quenvalor::social
