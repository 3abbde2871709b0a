// ColoredSwitch: a pill-shaped on/off switch with a round knob at its left end when off and at its
// right end when on. A touch only presses and releases it; its owner decides whether `active`
// changes.

#include <algorithm>

#include "widgets/library.h"

namespace quenvalor::widgets {
namespace {

constexpr double kKnobShareOfSide = 0.9;

struct ColoredSwitch {
    static void define(nb::module_& module) {
        Class(module, "ColoredSwitch", {kivy::ToggleButtonBehavior, kivy::Widget})
            .property("active", kivy::BooleanProperty(false))
            .property("background_color", kivy::ListProperty(to_list({0.7, 0.7, 0.7, 1})))
            .property("active_color", kivy::ListProperty(to_list({0.3, 0.8, 0.3, 1})))
            .property("knob_color", kivy::ListProperty(to_list({1, 1, 1, 1})))
            .method("__init__", init)
            .slot("_update_canvas", update_canvas)
            .define();
    }

    static void init(const Widget& self, const nb::kwargs& kwargs) {
        own("ColoredSwitch").super(self).attr("__init__")(**kwargs);
        for (const char* name : {"pos", "size", "active"}) {
            self.on(name, self.get("_update_canvas"));
        }
        update_canvas(self);
    }

    static void update_canvas(const Widget& self) {
        const Object canvas = self.get("canvas");
        canvas.call("clear");
        const bool active = self.get<bool>("active");
        const auto [x, y] = self.pos();
        const auto [width, height] = self.size();

        draw(canvas,
             kivy::Color("rgba"_a = self.get(active ? "active_color" : "background_color")));
        nb::list pill;
        for (int corner = 0; corner < 4; ++corner) {
            pill.append(nb::make_tuple(height / 2, height / 2));
        }
        draw(canvas, kivy::RoundedRectangle("pos"_a = Point{x, y}, "size"_a = Size{width, height},
                                            "radius"_a = pill));

        const double knob = kKnobShareOfSide * std::min(width, height);
        const Point at{active ? x + (width - knob) : x, y + (height - knob) / 2};
        draw(canvas, kivy::Color("rgba"_a = self.get("knob_color")));
        draw(canvas, kivy::Ellipse("pos"_a = at, "size"_a = Size{knob, knob}));
    }
};

}  // namespace

void define_colored_switch(nb::module_& module) {
    ColoredSwitch::define(module);
}

}  // namespace quenvalor::widgets
