// RoundedButtonSimple: the tab button of the tabbed panel, a Kivy button whose own background is
// cleared so that a rounded plate beneath it shows. An opaque `background_color` covers the plate
// with a flat rectangle again.

#include "widgets/library.h"

namespace quenvalor::widgets {
namespace {

constexpr Colour kNormal{0.3, 0.6, 0.9, 1};
constexpr Colour kActive{1, 0.5, 0, 1};
constexpr double kCornerRadius = 12;

struct RoundedButtonSimple {
    static void define(nb::module_& module) {
        Class(module, "RoundedButtonSimple", {kivy::Button})
            .method("__init__", init)
            .slot("update_rect", update_rect)
            .method("set_active", set_active, "active"_a)
            .define();
    }

    static void init(const Widget& self, nb::kwargs kwargs) {
        const Object normal = take(kwargs, "normal_color", to_list(kNormal));
        const Object active = take(kwargs, "active_color", to_list(kActive));
        own("RoundedButtonSimple").super(self).attr("__init__")(**kwargs);
        self.set("normal_color", normal);
        self.set("active_color", active);
        for (const char* picture :
             {"background_normal", "background_down", "background_disabled_normal"}) {
            self.set(picture, "");
        }
        self.set("background_color", to_list({0, 0, 0, 0}));

        const Object canvas = self.get("canvas").get("before");
        self.set("bg_color", draw(canvas, kivy::Color("rgba"_a = normal)));
        self.set("rect",
                 draw(canvas, kivy::RoundedRectangle("radius"_a = to_list({kCornerRadius}))));
        self.on("pos", self.get("update_rect")).on("size", self.get("update_rect"));
    }

    static void update_rect(const Widget& self) {
        self.get("rect").set("pos", self.get("pos"));
        self.get("rect").set("size", self.get("size"));
    }

    static void set_active(const Widget& self, bool active) {
        self.get("bg_color").set("rgba", self.get(active ? "active_color" : "normal_color"));
    }
};

}  // namespace

void define_rounded_button_simple(nb::module_& module) {
    RoundedButtonSimple::define(module);
}

}  // namespace quenvalor::widgets
