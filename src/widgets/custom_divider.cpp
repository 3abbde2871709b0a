// CustomDivider: a thin line of fixed height between the sections of a dialog. Its colour is fixed
// when it is made.

#include "widgets/library.h"

namespace quenvalor::widgets {
namespace {

constexpr Colour kRed{0.9, 0.1, 0.1, 1};
constexpr double kHeight = 2;

struct CustomDivider {
    static void define(nb::module_& module) {
        Class(module, "CustomDivider", {kivy::Widget})
            .method("__init__", init, "color"_a = to_list(kRed), "height"_a = kHeight, "kwargs"_a)
            .method("_update_rect", update_rect, "instance"_a, "value"_a)
            .define();
    }

    static void init(const Widget& self, const Object& color, const Object& height,
                     const nb::kwargs& kwargs) {
        own("CustomDivider").super(self).attr("__init__")(**kwargs);
        self.set("size_hint_y", nb::none());
        self.set("height", height);
        const Object canvas = self.get("canvas").get("before");
        draw(canvas, kivy::Color("rgba"_a = color));
        self.set("rect", draw(canvas, kivy::Rectangle("size"_a = self.get("size"),
                                                      "pos"_a = self.get("pos"))));
        self.on("size", self.get("_update_rect")).on("pos", self.get("_update_rect"));
    }

    static void update_rect(const Widget& self, const Object&, const Object&) {
        self.get("rect").set("pos", self.get("pos"));
        self.get("rect").set("size", self.get("size"));
    }
};

}  // namespace

void define_custom_divider(nb::module_& module) {
    CustomDivider::define(module);
}

}  // namespace quenvalor::widgets
