// What the files of the widget library share: the function that defines each class in the module,
// and the few steps that every constructor and every drawing takes.
#pragma once

#include <initializer_list>
#include <utility>

#include "bridge/classes.h"
#include "bridge/kivy.h"
#include "bridge/text.h"

namespace quenvalor::widgets {

using bridge::Class;
using bridge::Colour;
using bridge::draw;
using bridge::Import;
using bridge::Object;
using bridge::Point;
using bridge::Size;
using bridge::to_list;
using bridge::Widget;

// A class of this module, for `super` and for the classes that build on it. It is looked up
// when used, so it may name a class that is defined later in the module.
constexpr Import own(const char* name) {
    return {"Quen5Code.widgetry", name};
}

// Sets a property to its default unless the caller gave it.
template <typename T>
void set_default(const Widget& self, const nb::kwargs& given, const char* name, T&& value) {
    if (!given.contains(name)) self.set(name, std::forward<T>(value));
}

// Takes a keyword out of what goes on to the base, or gives the default.
template <typename T>
Object take(nb::kwargs& given, const char* name, T&& fallback) {
    if (!given.contains(name)) return nb::cast(std::forward<T>(fallback));
    return given.attr("pop")(name);
}

// Keywords that a class fixes itself are refused, as Python refuses a keyword given twice.
void refuse(const nb::kwargs& given, const char* owner, std::initializer_list<const char*> fixed);

// The classes in the order in which the module defines them.
void define_hover_behavior(nb::module_& module);
void define_image_button(nb::module_& module);
void define_rounded_button(nb::module_& module);
void define_rounded_label(nb::module_& module);
void define_hyperlink_label(nb::module_& module);
void define_labeled_progress_bar(nb::module_& module);
void define_colored_switch(nb::module_& module);
void define_styled_spinner(nb::module_& module);
void define_custom_divider(nb::module_& module);
void define_rounded_button_simple(nb::module_& module);
void define_custom_tabbed_panel(nb::module_& module);
void define_avatar_picker(nb::module_& module);
void define_password_field(nb::module_& module);

}  // namespace quenvalor::widgets
