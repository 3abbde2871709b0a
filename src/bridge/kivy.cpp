/*
 * Turns C++ calls into Kivy property sets, method calls and bindings. `Widget` is only a handle,
 * so the copy that a building method returns still refers to the same Python object. Handlers,
 * plain or debounced, end in the `bind` overloads at the bottom.
 */
#include "bridge/kivy.h"

#include <algorithm>

#include "bridge/pacer.h"

namespace quenvalor::bridge {

double dp(double value) {
    return Import{"kivy.metrics"}.call<double>("dp", value);
}

double sp(double value) {
    return Import{"kivy.metrics"}.call<double>("sp", value);
}

Widget window() {
    return Import{"kivy.core.window", "Window"}.get();
}

nb::list to_list(std::initializer_list<double> numbers) {
    nb::list list;
    for (const double number : numbers) {
        list.append(number);
    }
    return list;
}

nb::list to_list(Colour colour) {
    return to_list({colour.red, colour.green, colour.blue, colour.alpha});
}

Object draw(const Object& canvas, const Object& instruction) {
    canvas.call("add", instruction);
    return instruction;
}

Widget Widget::with_all(const nb::dict& properties) const {
    for (const auto [name, value] : properties) {
        nb::setattr(*this, name, value);
    }
    return *this;
}

Widget Widget::add(const Widget& child) const {
    call("add_widget", child);
    return *this;
}

Widget Widget::add(std::initializer_list<Widget> children) const {
    for (const Widget& child : children) {
        add(child);
    }
    return *this;
}

Widget Widget::closes(const Widget& popup, Seconds pause) const {
    // The popup is bound, not captured: `callback` rejects a lambda that owns an object, and the
    // collector can see a bound one.
    return debounced(pause, [](const Widget& shown) { shown.call("dismiss"); }, popup);
}

Widget Widget::text_within_size() const {
    return on("size",
              [](const Widget& label, const Object& size) { label.set("text_size", size); });
}

std::vector<Widget> Widget::children() const {
    // Kivy puts a newly added child at the front, so after adding A, then B, its list reads B, A.
    auto children = get<std::vector<Widget>>("children");
    std::ranges::reverse(children);
    return children;
}

Widget Widget::bind(const char* event, const Object& callable) const {
    // `nb::arg(event)` turns the event's name into the keyword, as in `bind(size=...)`.
    call("bind", nb::arg(event) = callable);
    return *this;
}

Widget Widget::bind(const char* event, const Object& callable, Seconds pause) const {
    return bind(event, paced(callable, pause));
}

}  // namespace quenvalor::bridge
