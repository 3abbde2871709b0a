// StyledSpinner: the choice box. It adds to Kivy's spinner its own colours for the options and for
// its face, a guard that swallows a touch that comes too soon after the last accepted one, and
// options that select once however often they are released in quick succession.

#include "bridge/log.h"
#include "widgets/library.h"

namespace quenvalor::widgets {
namespace {

constexpr Import kStyledSpinner = own("StyledSpinner");
constexpr Import kTime{"time", "time"};
constexpr auto kOptionPause = 0.15s;

struct StyledSpinner {
    static constexpr int dropdown_font_size = 20;

    static void define(nb::module_& module) {
        Class(module, "StyledSpinner", {kivy::Spinner})
            .property("dropdown_font_size", dropdown_font_size)
            .property("dropdown_bg_color", kivy::ListProperty(to_list({0.2, 0.2, 0.2, 1})))
            .property("dropdown_text_color", kivy::ListProperty(to_list({1, 1, 1, 1})))
            .property("selected_bg_color", kivy::ListProperty(to_list({0.3, 0.8, 0.3, 1})))
            .property("selected_text_color", kivy::ListProperty(to_list({1, 1, 1, 1})))
            .property("dropdown_height", kivy::NumericProperty(20))
            .property("_last_touch_ts", kivy::NumericProperty(0.0))
            .property("touch_min_interval", kivy::NumericProperty(0.15))
            .method("__init__", init)
            .method("on_touch_down", on_touch_down, "touch"_a)
            .slot("_update_dropdown", update_dropdown)
            .define();
    }

    // The base fills the list while it is made, so the styles must be in place before.
    static void init(const Widget& self, nb::kwargs kwargs) {
        self.set("dropdown_font_size", take(kwargs, "dropdown_font_size", dropdown_font_size));
        self.set("dropdown_height", take(kwargs, "dropdown_height", 20));
        self.set("dropdown_bg_color",
                 take(kwargs, "dropdown_bg_color", to_list({0.2, 0.2, 0.2, 1})));
        self.set("dropdown_text_color", take(kwargs, "dropdown_text_color", to_list({1, 1, 1, 1})));
        for (const char* name : {"selected_bg_color", "selected_text_color"}) {
            self.set(name, take(kwargs, name, self.get(name)));
        }
        kStyledSpinner.super(self).attr("__init__")(**kwargs);
        show_face(self);
    }

    static void show_face(const Widget& self) {
        self.set("background_normal", "");
        self.set("background_color", self.get("selected_bg_color"));
        self.set("color", self.get("selected_text_color"));
    }

    // A clock set back counts as time enough, so that it cannot lock the spinner.
    static Object on_touch_down(const Widget& self, const Object& touch) {
        const Object base = kStyledSpinner.super(self);
        const Point at = touch.get<Point>("pos");
        if (!self.call<bool>("collide_point", at.x, at.y)) return base.call("on_touch_down", touch);

        const double now = kTime().as<double>();
        const double since = now - self.get<double>("_last_touch_ts");
        if (since >= 0 && since < self.get<double>("touch_min_interval")) {
            bridge::package_log.info("StyledSpinner: debounced extra touch_down");
            return nb::bool_(true);
        }
        self.set("_last_touch_ts", now);
        return base.call("on_touch_down", touch);
    }

    static void update_dropdown(const Widget& self) {
        const Widget dropdown = self.get("_dropdown");
        if (!dropdown.as<bool>()) return;
        dropdown.clear();
        for (const nb::handle value : self.get("values")) {
            dropdown.add(kivy::Button("text"_a = value, "size_hint_y"_a = nb::none(),
                                      "height"_a = self.get("dropdown_height"),
                                      "font_size"_a = self.get("dropdown_font_size"),
                                      "background_normal"_a = "",
                                      "background_color"_a = self.get("dropdown_bg_color"),
                                      "color"_a = self.get("dropdown_text_color"))
                             .debounced(kOptionPause, on_select, self));
        }
    }

    static void on_select(const Widget& self, const Widget& option) {
        self.set("text", option.get("text"));
        self.get("_dropdown").call("dismiss");
        show_face(self);
    }
};

}  // namespace

void define_styled_spinner(nb::module_& module) {
    StyledSpinner::define(module);
}

}  // namespace quenvalor::widgets
