// ImageButton: a picture that is pressed like a button. A translucent yellow overlay shows while
// the pointer is over it, and a disabled one fades almost away.

#include "bridge/clock.h"
#include "widgets/library.h"

namespace quenvalor::widgets {
namespace {

constexpr Import kImageButton = own("ImageButton");
constexpr Colour kHoverColour{1, 1, 0, 0.5};

struct ImageButton {
    static void define(nb::module_& module) {
        Class(module, "ImageButton",
              {own("HoverBehavior"), kivy::ButtonBehavior, {"kivy.uix.image", "Image"}})
            .method("__init__", init)
            .slot("_update_disabled_appearance", update_disabled_appearance)
            .method("on_enter", on_enter)
            .method("on_leave", on_leave)
            .slot("update_hover", update_hover)
            .define();
    }

    // Four settings take their defaults again, even over a width or a height given alone.
    static void init(const Widget& self, const nb::kwargs& kwargs) {
        kImageButton.super(self).attr("__init__")(**kwargs);
        self.set("_default_opacity", 1);
        self.set("_disabled_opacity", 0.1);
        self.set("hover_border", nb::none());
        self.set("_hover_color", nb::none());
        self.set("size_hint", kwargs.get("size_hint", nb::make_tuple(nb::none(), nb::none())));
        self.set("size", kwargs.get("size", nb::make_tuple(50, 50)));
        self.set("fit_mode", kwargs.get("fit_mode", nb::str("contain")));
        self.set("source", kwargs.get("source", nb::str("")));
        self.on("disabled", self.get("_update_disabled_appearance"));
        update_disabled_appearance(self);
    }

    // The opacity follows `disabled` as it is on the next frame.
    static void update_disabled_appearance(const Widget& self) {
        bridge::schedule_once(bridge::callback(apply_opacity, self), 0s);
    }

    static void apply_opacity(const Widget& self) {
        const bool disabled = self.get<bool>("disabled");
        self.set("opacity", self.get(disabled ? "_disabled_opacity" : "_default_opacity"));
    }

    static void on_enter(const Widget& self) {
        if (!self.get<bool>("hover_enabled")) return;
        const Object canvas = self.get("canvas").get("after");
        self.set("_hover_color", draw(canvas, kivy::Color("rgba"_a = to_list(kHoverColour))));
        self.set("hover_border", draw(canvas, kivy::Rectangle("pos"_a = self.get("pos"),
                                                              "size"_a = self.get("size"))));
        // Binding the same method again changes nothing.
        self.on("pos", self.get("update_hover")).on("size", self.get("update_hover"));
    }

    static void update_hover(const Widget& self) {
        const Object border = self.get("hover_border");
        if (border.is_none()) return;
        border.set("pos", self.get("pos"));
        border.set("size", self.get("size"));
    }

    static void on_leave(const Widget& self) {
        if (self.get("hover_border").is_none()) return;
        const Object canvas = self.get("canvas").get("after");
        canvas.call("remove", self.get("_hover_color"));
        canvas.call("remove", self.get("hover_border"));
        self.set("hover_border", nb::none());
        self.set("_hover_color", nb::none());
    }
};

}  // namespace

void define_image_button(nb::module_& module) {
    ImageButton::define(module);
}

}  // namespace quenvalor::widgets
