// LabeledProgressBar: a bar with rounded corners that fills from the left, under a caption of the
// value and the maximum, "35/150". Colours take effect at the next redraw, which a change of
// position, size, value or maximum brings.

#include "bridge/clock.h"
#include "widgets/library.h"

namespace quenvalor::widgets {
namespace {

constexpr double kCornerRadius = 10;
constexpr double kCaptionShareOfHeight = 0.4;

struct LabeledProgressBar {
    static void define(nb::module_& module) {
        Class(module, "LabeledProgressBar", {kivy::Widget})
            .property("value", kivy::NumericProperty(0))
            .property("max", kivy::NumericProperty(100))
            .property("bar_color", kivy::ListProperty(to_list({0.1, 0.7, 0.1, 1})))
            .property("bg_color", kivy::ListProperty(to_list({0.2, 0.2, 0.2, 1})))
            .property("label_color", kivy::ListProperty(to_list({1, 1, 1, 1})))
            .method("__init__", init)
            .slot("_update", update)
            .define();
    }

    static void init(const Widget& self, const nb::kwargs& kwargs) {
        own("LabeledProgressBar").super(self).attr("__init__")(**kwargs);
        const Widget label = kivy::Label("size_hint"_a = nb::make_tuple(nb::none(), nb::none()),
                                         "halign"_a = "right", "valign"_a = "middle",
                                         "color"_a = self.get("label_color"));
        // The alignment applies within the label's own box.
        label.on("size",
                 [](const Widget& caption, const Object& size) { caption.set("text_size", size); });
        self.set("label", label);
        self.add(label);

        const Object canvas = self.get("canvas").get("before");
        const nb::list radius = to_list({kCornerRadius});
        self.set("bg_color_instr", draw(canvas, kivy::Color("rgba"_a = self.get("bg_color"))));
        self.set("bg_rect", draw(canvas, kivy::RoundedRectangle("radius"_a = radius)));
        self.set("bar_color_instr", draw(canvas, kivy::Color("rgba"_a = self.get("bar_color"))));
        self.set("bar_rect", draw(canvas, kivy::RoundedRectangle("radius"_a = radius)));

        for (const char* name : {"pos", "size", "value", "max"}) {
            self.on(name, self.get("_update"));
        }
        bridge::schedule_once(self.get("_update"), 0s);
    }

    static void update(const Widget& self) {
        const auto [width, height] = self.size();
        const Object pos = self.get("pos");
        self.get("bg_rect").set("pos", pos);
        self.get("bg_rect").set("size", self.get("size"));
        self.get("bar_rect").set("pos", pos);
        self.get("bar_rect").set("size", Size{filled_width(self, width), height});

        const Widget label = self.get("label");
        label.set("text", bridge::fill("{}/{}", self.get("value"), self.get("max")));
        label.set("font_size", kCaptionShareOfHeight * height);
        label.set("size", self.get("size"));
        label.set("pos", pos);

        self.get("bar_color_instr").set("rgba", self.get("bar_color"));
        self.get("bg_color_instr").set("rgba", self.get("bg_color"));
        label.set("color", self.get("label_color"));
    }

    // Nothing below zero, and no cap above the track: a value past the maximum draws past its end.
    // A maximum of zero has no share to show, so the fill stays empty.
    static double filled_width(const Widget& self, double width) {
        const double maximum = self.get<double>("max");
        if (maximum == 0) return 0;
        const double filled = width * (self.get<double>("value") / maximum);
        return filled > 0 ? filled : 0;
    }
};

}  // namespace

void define_labeled_progress_bar(nb::module_& module) {
    LabeledProgressBar::define(module);
}

}  // namespace quenvalor::widgets
