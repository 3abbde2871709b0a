// FriendRow: one line of the friends list. A presence dot and the other player's name, address
// and level stand beside the buttons of the row's kind, which call the panel back; the row itself
// talks to no server. All four buttons are always in the row, so that the ones shown stand in the
// same places on every row: a kind only hides and disables the others.
//
// The texts take two lines: the name with the level at the line's end, and the address below. A
// name or an address wider than its line ends in "…", the level never: one line of the name, the
// address and the level together wrapped at 1280x800 for every second realistic friend, and the
// row's fixed height cut the wrapped lines.
//
// The row follows its properties only when `bind_data` or `set_styles` runs. In the panel's list,
// which makes rows only for the records on the screen and fills them again as the list scrolls,
// `refresh_view_attrs` does both with a record and the look that the panel gives all its rows.

#include <array>
#include <cmath>
#include <numeric>
#include <string>

#include "bridge/record.h"
#include "bridge/text.h"
#include "social/panel.h"
#include "widgets/widgetry.h"

namespace quenvalor::social {
namespace {

constexpr Import kFriendRow = own("FriendRow");
constexpr const char* kDescription =
    "One line of the friends list. Its kind chooses its buttons: \"friend\" shows Unfriend, "
    "\"inbox\" shows Accept and Decline, \"outbox\" shows Cancel.";

constexpr const char* kDot = "●";
constexpr const char* kUnknown = "Unknown";
constexpr Text kLevel{"(Level: {})", "(等级: {})"};
constexpr const char* kAddress = "<{}>";
constexpr const char* kEllipsis = "…";

constexpr const char* kDefaultFont = "NotoSansSC-Regular.ttf";
constexpr double kDefaultFontSize = 14;
constexpr double kDotFontFactor = 1.2;
constexpr Colour kText{1, 1, 1, 1};
constexpr Colour kBackground{0.18, 0.2, 0.24, 1};
constexpr Colour kOnline{0, 1, 0, 1};
constexpr Colour kOffline{0.6, 0.6, 0.6, 1};

constexpr double kHeight = 32;
constexpr double kSpacing = 5;
constexpr double kActionSpacing = 6;
constexpr double kDotShare = 0.06;
constexpr double kNameShare = 0.44;
constexpr double kActionsShare = 0.5;

// A button, what it asks of the controller with which of the row's ids, and the kind that shows it.
struct Action {
    const char* member;
    Text caption;
    const char* call;
    const char* id;
    const char* kind;
};

// The labels of the row's text, which share its font, size and colour.
constexpr std::array kTextLabels{"name_label", "level_label", "email_label"};

constexpr std::array kActions{
    Action{"btn_accept", {"Accept", "接受"}, "accept", "request_id", "inbox"},
    Action{"btn_decline", {"Decline", "拒绝"}, "decline", "request_id", "inbox"},
    Action{"btn_cancel", {"Cancel", "取消"}, "cancel", "request_id", "outbox"},
    Action{"btn_unfriend", {"Unfriend", "解除"}, "unfriend", "user_id", "friend"},
};

// The controller and the id are read at the release, so a row filled again calls anew.
void press(const Widget& row, std::size_t which) {
    const Object controller = row.get("controller");
    if (!controller.as<bool>()) return;
    const Action& action = kActions[which];
    controller.call(action.call, row.get(action.id));
}

void update_bg(const Widget& self) {
    const Object rectangle = self.get("_bg_rect");
    rectangle.set("pos", self.get("pos"));
    rectangle.set("size", self.get("size"));
}

void apply_visibility(const Widget& self) {
    const auto kind = self.get<std::string>("kind");
    const auto show = [](const Widget& button, bool flag) {
        button.set("opacity", flag ? 1 : 0);
        button.set("disabled", !flag);
    };
    for (const Action& action : kActions) {
        show(self.get(action.member), kind == action.kind);
    }
}

void apply_styles(const Widget& self) {
    const Object font_sp = self.get("font_sp");
    self.get("_bg_color_instr").set("rgba", self.get("row_bg_color"));
    for (const char* label : kTextLabels) {
        const Widget text = self.get(label);
        text.set("font_size", font_sp);
        text.set("color", self.get("text_color"));
    }
    const Widget dot = self.get("dot");
    dot.set("font_size", static_cast<long>(std::trunc(font_sp.as<double>() * kDotFontFactor)));
    dot.set("color", self.get(self.get<bool>("online") ? "dot_online_color" : "dot_offline_color"));
    for (const Action& action : kActions) {
        self.get(action.member).set("font_size", font_sp);
    }
}

double width_of(const Object& layout, const std::string& text) {
    return nb::cast<bridge::Size>(layout.call("get_extents", text)).width;
}

// The line's whole text (`whole_text`) where it fits the line's width, else as much of its start
// as fits before "…", found by halves. Kivy's own shortening ends in "...".
void fit_line(const Widget& label) {
    const auto whole = label.get<std::string>("whole_text");
    const double room = label.get<double>("width");
    // Laid out at its own height, so that a text taller than its line shows as such.
    label.set("text_size", nb::make_tuple(room, nb::none()));
    const Object layout =
        kTextLayout("font_name"_a = label.get("font_name"), "font_size"_a = label.get("font_size"));
    if (width_of(layout, whole) <= room) {
        label.set("text", whole);
        return;
    }
    const nb::str characters(whole.data(), whole.size());
    const auto start = [&](Py_ssize_t length) {
        return nb::cast<std::string>(characters[nb::slice(Py_ssize_t{0}, length, Py_ssize_t{1})]) +
               kEllipsis;
    };
    Py_ssize_t fits = 0;
    auto fails = static_cast<Py_ssize_t>(nb::len(characters));
    while (fails - fits > 1) {
        const Py_ssize_t middle = std::midpoint(fits, fails);
        (width_of(layout, start(middle)) <= room ? fits : fails) = middle;
    }
    label.set("text", start(fits));
}

void show_line(const Widget& label, const std::string& text) {
    label.set("whole_text", text);
    fit_line(label);
}

void take_text_width(const Widget& label, const bridge::Size& texture_size) {
    label.set("width", texture_size.width);
}

// One line of the row's text, which ends in "…" where it is wider than the row leaves it.
Widget line_label(const Object& font, const Object& color) {
    const Widget label = kivy::Label("text"_a = "", "halign"_a = "left", "valign"_a = "middle",
                                     "font_name"_a = font, "color"_a = color);
    label.set("whole_text", "");
    return label.on("width", fit_line).on("font_size", fit_line);
}

// The name over the address; the level stands whole at the end of the name's line.
Widget make_text(const Widget& self) {
    const Object font = self.get("font_name");
    const Object color = self.get("text_color");
    const Widget name = line_label(font, color);
    const Widget level = kivy::Label("text"_a = "", "font_name"_a = font, "color"_a = color,
                                     "size_hint_x"_a = nb::none(), "width"_a = 0);
    level.on("texture_size", take_text_width);
    const Widget email = line_label(font, color);
    self.with("name_label"_a = name, "level_label"_a = level, "email_label"_a = email);
    const Widget first =
        kivy::BoxLayout("orientation"_a = "horizontal", "spacing"_a = bridge::dp(kSpacing));
    return kivy::BoxLayout("orientation"_a = "vertical",
                           "size_hint"_a = nb::make_tuple(kNameShare, 1))
        .add({first.add({name, level}), email});
}

void init(const Widget& self, const Object& language, const nb::kwargs& kwargs) {
    kFriendRow.super(self).attr("__init__")(**kwargs);
    self.with("orientation"_a = "horizontal", "size_hint_y"_a = nb::none(),
              "height"_a = bridge::dp(kHeight), "spacing"_a = bridge::dp(kSpacing),
              "padding"_a = nb::make_tuple(bridge::dp(kRowPadding), bridge::dp(kRowPadding)));
    self.set("language", language);

    const Object canvas = self.get("canvas").get("before");
    self.set("_bg_color_instr", draw(canvas, kivy::Color(*self.get("row_bg_color"))));
    self.set("_bg_rect", draw(canvas, kivy::Rectangle()));
    self.on("pos", self.get("_update_bg")).on("size", self.get("_update_bg"));

    const Object font = self.get("font_name");
    const Widget dot = kivy::Label("text"_a = kDot, "font_name"_a = font,
                                   "size_hint"_a = nb::make_tuple(kDotShare, 1));
    const Widget text = make_text(self);
    const Widget actions =
        kivy::BoxLayout("orientation"_a = "horizontal", "spacing"_a = bridge::dp(kActionSpacing),
                        "size_hint"_a = nb::make_tuple(kActionsShare, 1));
    self.with("dot"_a = dot, "actions"_a = actions);
    self.add({dot, text, actions});

    const Language shown = shown_in(language);
    for (std::size_t which = 0; which < kActions.size(); ++which) {
        const Widget button = widgets::RoundedButton("text"_a = kActions[which].caption.in(shown));
        button.on("on_release", press, self, which);
        self.set(kActions[which].member, button);
    }
    for (const Action& action : kActions) {
        const Widget button = self.get(action.member);
        button.set("size_hint", nb::make_tuple(1, 1));
        actions.add(button);
    }
    apply_visibility(self);
    apply_styles(self);
}

// The name alone when there is no address, and then without the level.
void write_texts(const Widget& self, const Object& current_level) {
    show_line(self.get("name_label"), self.get<std::string>("nickname"));
    const auto email = self.get<std::string>("email");
    const bool is_alone = email.empty();
    show_line(self.get("email_label"), is_alone ? "" : bridge::fill(kAddress, email));
    self.get("level_label")
        .set("text", is_alone ? ""
                              : kLevel.in(shown_in(self.get("language")),
                                          bridge::shown(current_level, bridge::kNameLength)));
}

void bind_data(const Widget& self, const Object& controller, const Object& kind,
               const Object& user_id, const Object& request_id, const Object& nickname,
               const Object& email, const Object& current_level, const Object& online) {
    self.with("controller"_a = controller, "kind"_a = kind, "user_id"_a = user_id,
              "request_id"_a = request_id);
    // The texts as the screen takes them, whoever hands them over.
    const std::string address =
        email.as<bool>() ? bridge::shown(email, bridge::kAddressLength) : "";
    const std::string name = nickname.as<bool>() ? bridge::shown(nickname, bridge::kNameLength)
                             : !address.empty()  ? bridge::shown(address, bridge::kNameLength)
                                                 : kUnknown;
    self.with("nickname"_a = name, "email"_a = address, "online"_a = online.as<bool>());
    write_texts(self, current_level);
    apply_visibility(self);
    apply_styles(self);
}

// Only None keeps a value.
void set_styles(const Widget& self, const Object& font_sp, const Object& text_color,
                const Object& row_bg_color, const Object& dot_online_color,
                const Object& dot_offline_color) {
    const std::array<std::pair<const char*, const Object*>, 5> given{{
        {"font_sp", &font_sp},
        {"text_color", &text_color},
        {"row_bg_color", &row_bg_color},
        {"dot_online_color", &dot_online_color},
        {"dot_offline_color", &dot_offline_color},
    }};
    for (const auto& [name, value] : given) {
        if (!value->is_none()) self.set(name, *value);
    }
    apply_styles(self);
}

// A row that the list fills again may have been made for another panel, in another language and
// font: Kivy keeps the rows that a list no longer shows for any list of the same class.
void take_look(const Widget& self, const nb::dict& look) {
    const Object language = look["language"];
    if (!language.equal(self.get("language"))) {
        self.set("language", language);
        for (const Action& action : kActions) {
            self.get(action.member).set("text", action.caption.in(shown_in(language)));
        }
    }
    const Object font = look["font_name"];
    self.set("font_name", font);
    self.get("dot").set("font_name", font);
    for (const char* label : kTextLabels) {
        self.get(label).set("font_name", font);
    }
    for (const char* style :
         {"font_sp", "text_color", "row_bg_color", "dot_online_color", "dot_offline_color"}) {
        self.set(style, look[style]);
    }
}

// The record holds what `bind_data` takes, and the panel's look under "look".
void refresh_view_attrs(const Widget& self, const Object&, const Object&, const nb::dict& record) {
    nb::dict data;
    for (const auto [key, value] : record) {
        if (!key.equal(nb::str("look"))) data[key] = value;
    }
    if (const auto look = bridge::field<nb::dict>(record, "look")) take_look(self, *look);
    self.call("bind_data", **data);
}

}  // namespace

void define_friend_row(nb::module_& module) {
    const nb::none none;
    Class(module, "FriendRow", {kivy::RecycleDataViewBehavior, kivy::BoxLayout})
        .property("__doc__", kDescription)
        .property("controller", kivy::ObjectProperty(none, "allownone"_a = true))
        .property("kind", kivy::StringProperty("friend"))
        .property("user_id", kivy::NumericProperty(0))
        .property("request_id", kivy::NumericProperty(0))
        .property("nickname", kivy::StringProperty(""))
        .property("email", kivy::StringProperty(""))
        .property("online", kivy::BooleanProperty(false))
        .property("font_name", kivy::StringProperty(kDefaultFont))
        .property("font_sp", kivy::NumericProperty(kDefaultFontSize))
        .property("text_color", kivy::ListProperty(to_list(kText)))
        .property("row_bg_color", kivy::ListProperty(to_list(kBackground)))
        .property("dot_online_color", kivy::ListProperty(to_list(kOnline)))
        .property("dot_offline_color", kivy::ListProperty(to_list(kOffline)))
        .method("__init__", init, "language"_a = "ENG", "kwargs"_a)
        .slot("_update_bg", update_bg)
        .method("bind_data", bind_data, nb::kw_only(), "controller"_a, "kind"_a, "user_id"_a = 0,
                "request_id"_a = 0, "nickname"_a = "", "email"_a = "", "current_level"_a = 1,
                "online"_a = false)
        .method("refresh_view_attrs", refresh_view_attrs, "rv"_a, "index"_a, "data"_a)
        .method("_apply_visibility", apply_visibility)
        .method("_apply_styles", apply_styles)
        .method("set_styles", set_styles, nb::kw_only(), "font_sp"_a = none, "text_color"_a = none,
                "row_bg_color"_a = none, "dot_online_color"_a = none, "dot_offline_color"_a = none)
        .define();
}

}  // namespace quenvalor::social
