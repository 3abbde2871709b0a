// RoundedButton: a text button drawn as a coloured plate with rounded corners, over a translucent
// shadow to its lower right and under a light band across its upper third. The plate darkens
// while the button is held down and dims while it is disabled; the text keeps its colour in every
// state.

#include <cmath>

#include "bridge/clock.h"
#include "widgets/library.h"

namespace quenvalor::widgets {
namespace {

constexpr Import kRoundedButton = own("RoundedButton");
constexpr Colour kShadow{0, 0, 0, 0.3};
constexpr Colour kHighlight{1, 1, 1, 0.3};
// The shadow lies this many pixels to the right and below, and a pressed plate sinks onto it.
constexpr double kShadowOffset = 5;
constexpr double kPressedOffset = 1;

struct RoundedButton {
    static constexpr double disabled_bg_factor = 0.5;
    static constexpr double press_factor = 0.85;

    static void define(nb::module_& module) {
        Class(module, "RoundedButton", {kivy::ButtonBehavior, kivy::Label})
            .property("scale", kivy::NumericProperty(1.0))
            .property("corner_radius", kivy::NumericProperty(20))
            .property("text_color", kivy::ListProperty(to_list({1, 1, 1, 1})))
            .property("bg_color_value", kivy::ListProperty(to_list({0.3, 0.6, 0.9, 1})))
            .property("disabled_bg_factor", disabled_bg_factor)
            .property("press_factor", press_factor)
            .method("__init__", init)
            .slot("update_shape", update_shape)
            .method("set_bg_color", set_bg_color, "rgba"_a)
            .method("set_text_color", set_text_color, "rgba"_a)
            .slot("update_radius", update_radius)
            .method("apply_bg_color", apply_bg_color)
            .slot("update_disabled_appearance", update_disabled_appearance)
            .method("on_press", on_press)
            .method("on_release", on_release)
            .define();
    }

    static void init(const Widget& self, const nb::kwargs& kwargs) {
        kRoundedButton.super(self).attr("__init__")(**kwargs);
        self.set("disabled_color", self.get("text_color"));
        set_default(self, kwargs, "color", self.get("text_color"));
        set_default(self, kwargs, "font_size", bridge::dp(20));
        set_default(self, kwargs, "size_hint", nb::make_tuple(nb::none(), nb::none()));
        set_default(self, kwargs, "size", nb::make_tuple(bridge::dp(100), bridge::dp(50)));
        set_default(self, kwargs, "pos_hint",
                    bridge::record("center_x"_a = 0.5, "center_y"_a = 0.5));
        set_default(self, kwargs, "padding", nb::make_tuple(bridge::dp(10), bridge::dp(10)));
        set_default(self, kwargs, "halign", "center");
        set_default(self, kwargs, "valign", "middle");

        const nb::list radius = corners(self);
        const auto [x, y] = self.pos();
        const Size plate = scaled(self, 1);
        const Object canvas = self.get("canvas").get("before");
        self.set("shadow_color", draw(canvas, kivy::Color("rgba"_a = to_list(kShadow))));
        self.set("shadow_rect",
                 draw(canvas,
                      kivy::RoundedRectangle("pos"_a = Point{x + kShadowOffset, y - kShadowOffset},
                                             "size"_a = plate, "radius"_a = radius)));
        self.set("bg_color", draw(canvas, kivy::Color("rgba"_a = self.get("bg_color_value"))));
        self.set("bg_rect",
                 draw(canvas, kivy::RoundedRectangle("pos"_a = Point{x, y}, "size"_a = plate,
                                                     "radius"_a = radius)));
        self.set("highlight_color", draw(canvas, kivy::Color("rgba"_a = to_list(kHighlight))));
        self.set("highlight_rect", draw(canvas, kivy::RoundedRectangle("pos"_a = Point{x, y},
                                                                       "size"_a = scaled(self, 3),
                                                                       "radius"_a = radius)));

        self.on("pos", self.get("update_shape")).on("size", self.get("update_shape"));
        self.on("corner_radius", self.get("update_radius"));
        self.on("disabled", self.get("update_disabled_appearance"));
    }

    // A plate of a part of the height grows from the lower left corner; positions are not scaled.
    static Size scaled(const Widget& self, double parts_of_height) {
        const double scale = self.get<double>("scale");
        const auto [width, height] = self.size();
        return {std::trunc(width * scale), std::trunc(height / parts_of_height * scale)};
    }

    static nb::list corners(const Widget& self) {
        const auto radius =
            static_cast<long>(self.get<double>("corner_radius") * self.get<double>("scale"));
        nb::list list;
        list.append(radius);
        return list;
    }

    static void update_shape(const Widget& self) {
        const auto [x, y] = self.pos();
        const double height = self.size().height;
        move(self.get("shadow_rect"), {x + kShadowOffset, y - kShadowOffset}, scaled(self, 1));
        move(self.get("bg_rect"), {x, y}, scaled(self, 1));
        move(self.get("highlight_rect"), {x, y + height * 2 / 3}, scaled(self, 3));
        apply_bg_color(self);
    }

    static void move(const Object& rectangle, Point pos, Size size) {
        rectangle.set("pos", pos);
        rectangle.set("size", size);
    }

    static void set_bg_color(const Widget& self, const Object& rgba) {
        self.set("bg_color_value", rgba);
        apply_bg_color(self);
    }

    static void set_text_color(const Widget& self, const Object& rgba) {
        for (const char* name : {"text_color", "color", "disabled_color"}) {
            self.set(name, rgba);
        }
    }

    static void update_radius(const Widget& self) {
        const nb::list radius = corners(self);
        for (const char* name : {"bg_rect", "shadow_rect", "highlight_rect"}) {
            self.get(name).set("radius", radius);
        }
        update_shape(self);
    }

    static void apply_bg_color(const Widget& self) {
        const Object plate = self.get("bg_color");
        if (self.get<bool>("disabled")) {
            plate.set("rgba", darkened(self, disabled_bg_factor));
        } else {
            plate.set("rgba", self.get("bg_color_value"));
        }
    }

    // Red, green and blue by the factor, fully opaque.
    static Colour darkened(const Widget& self, double factor) {
        const auto [red, green, blue, _] = self.get<Colour>("bg_color_value");
        return {red * factor, green * factor, blue * factor, 1};
    }

    static void update_disabled_appearance(const Widget& self) {
        const auto apply_update = [](const Widget& button) {
            apply_bg_color(button);
            button.set("color", button.get("text_color"));
            button.set("disabled_color", button.get("text_color"));
        };
        bridge::schedule_once(bridge::callback(apply_update, self), 0s);
    }

    // A disabled button receives no press, so the state need not be asked.
    static void on_press(const Widget& self) {
        const auto [x, y] = self.pos();
        self.get("shadow_rect").set("pos", Point{x + kPressedOffset, y - kPressedOffset});
        self.get("bg_color").set("rgba", darkened(self, press_factor));
    }

    static void on_release(const Widget& self) {
        update_shape(self);
        apply_bg_color(self);
    }
};

}  // namespace

void define_rounded_button(nb::module_& module) {
    RoundedButton::define(module);
}

}  // namespace quenvalor::widgets
