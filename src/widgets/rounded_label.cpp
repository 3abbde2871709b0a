// RoundedLabel: a bold text label over a rounded background, which stays transparent until a
// colour is set.

#include "widgets/library.h"

namespace quenvalor::widgets {
namespace {

constexpr Import kRoundedLabel = own("RoundedLabel");

struct RoundedLabel {
    static void define(nb::module_& module) {
        Class(module, "RoundedLabel", {kivy::Label})
            .property("corner_radius", kivy::ListProperty(to_list({0})))
            .method("__init__", init)
            .slot("update_shape", update_shape)
            .method("set_bg_color", set_bg_color, "rgba"_a)
            .method("set_text_color", set_text_color, "rgba"_a)
            .slot("update_radius", update_radius)
            .define();
    }

    static void init(const Widget& self, const nb::kwargs& kwargs) {
        kwargs["bold"] = true;
        kRoundedLabel.super(self).attr("__init__")(**kwargs);
        set_default(self, kwargs, "color", to_list({1, 1, 1, 1}));
        set_default(self, kwargs, "font_size", bridge::dp(20));
        set_default(self, kwargs, "size_hint", nb::make_tuple(nb::none(), nb::none()));
        set_default(self, kwargs, "size", nb::make_tuple(bridge::dp(100), bridge::dp(50)));
        set_default(self, kwargs, "text_size", nb::make_tuple(nb::none(), nb::none()));
        set_default(self, kwargs, "pos_hint",
                    bridge::record("center_x"_a = 0.5, "center_y"_a = 0.5));
        set_default(self, kwargs, "padding", nb::make_tuple(bridge::dp(10), bridge::dp(10)));
        set_default(self, kwargs, "halign", "center");
        set_default(self, kwargs, "valign", "middle");
        set_default(self, kwargs, "shorten", true);
        set_default(self, kwargs, "shorten_from", "right");

        const Object canvas = self.get("canvas").get("before");
        self.set("bg_color", draw(canvas, kivy::Color("rgba"_a = to_list({0, 0, 0, 0}))));
        self.set("bg_rect", draw(canvas, kivy::RoundedRectangle(
                                             "pos"_a = self.get("pos"), "size"_a = self.get("size"),
                                             "radius"_a = self.get("corner_radius"))));
        self.on("pos", self.get("update_shape")).on("size", self.get("update_shape"));
        self.on("corner_radius", self.get("update_radius"));
    }

    static void update_shape(const Widget& self) {
        const Object background = self.get("bg_rect");
        background.set("pos", self.get("pos"));
        background.set("size", self.get("size"));
    }

    static void set_bg_color(const Widget& self, const Object& rgba) {
        self.get("bg_color").set("rgba", rgba);
    }

    static void set_text_color(const Widget& self, const Object& rgba) { self.set("color", rgba); }

    static void update_radius(const Widget& self) {
        self.get("bg_rect").set("radius", self.get("corner_radius"));
        update_shape(self);
    }
};

}  // namespace

void define_rounded_label(nb::module_& module) {
    RoundedLabel::define(module);
}

}  // namespace quenvalor::widgets
