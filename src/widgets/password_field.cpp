// PasswordField: a password box with an eye button beside it that shows or hides the typed text.
// A hidden text shows the closed eye, a shown one the open eye.

#include "widgets/library.h"
#include "widgets/widgetry.h"

namespace quenvalor::widgets {
namespace {

constexpr Import kPasswordField = own("PasswordField");
// Kivy finds these through its resource paths.
constexpr const char* kEyeOpen = "images/eye_open.png";
constexpr const char* kEyeClosed = "images/eye_closed.png";
constexpr auto kEyePause = 0.15s;

struct PasswordField {
    static void define(nb::module_& module) {
        Class(module, "PasswordField", {kivy::BoxLayout})
            .property("revealed", kivy::BooleanProperty(false))
            .property("mask_char", kivy::StringProperty("\u2022"))
            .property("text", Import{"builtins", "property"}(nb::cpp_function(text)))
            .method("__init__", init, "size_hint"_a = nb::make_tuple(nb::none(), nb::none()),
                    "font_size"_a = bridge::sp(16), "kwargs"_a)
            .slot("toggle_visibility", toggle_visibility)
            .define();
    }

    static void init(const Widget& self, const Object& size_hint, const Object& font_size,
                     const nb::kwargs& kwargs) {
        refuse(kwargs, "PasswordField", {"orientation", "spacing"});
        kPasswordField.super(self).attr("__init__")("orientation"_a = "horizontal",
                                                    "spacing"_a = bridge::dp(6), **kwargs);
        self.set("size_hint", size_hint);
        self.set("font_size", font_size);
        self.set("icon_open", kEyeOpen);
        self.set("icon_closed", kEyeClosed);

        const Widget input = kivy::TextInput(
            "multiline"_a = false, "size_hint"_a = nb::make_tuple(0.8, 1), "password"_a = true,
            "password_mask"_a = self.get("mask_char"), "font_size"_a = font_size);
        const Widget eye =
            ImageButton("source"_a = kEyeClosed, "size_hint"_a = nb::make_tuple(0.2, 1),
                        "fit_mode"_a = "contain");
        eye.set("hover_enabled", false);
        eye.debounced("on_press", kEyePause, self.get("toggle_visibility"));
        self.set("password_input", input);
        self.set("toggle_btn", eye);
        self.add({input, eye});
    }

    static nb::object text(const Widget& self) { return self.get("password_input").get("text"); }

    // The typed text stays as it is.
    static void toggle_visibility(const Widget& self) {
        const bool revealed = !self.get<bool>("revealed");
        self.set("revealed", revealed);
        self.get("password_input").set("password", !revealed);
        self.get("toggle_btn").set("source", self.get(revealed ? "icon_open" : "icon_closed"));
    }
};

}  // namespace

void define_password_field(nb::module_& module) {
    PasswordField::define(module);
}

}  // namespace quenvalor::widgets
