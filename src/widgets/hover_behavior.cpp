// HoverBehavior: a mixin that follows the desktop pointer and tells its widget when the pointer
// comes onto it and when it leaves. Only moves of the pointer count, so a widget that moves under
// a still pointer learns of it at the next move.

#include "widgets/library.h"

namespace quenvalor::widgets {
namespace {

constexpr Import kHoverBehavior = own("HoverBehavior");
// The widgets that follow the pointer, held weakly. The window has one handler for them all: a
// handler of each widget's own would stay in the window's list after the widget is gone, until the
// pointer next moved, and every new widget would make binding slower.
constexpr Import kFollowers = own("_hover_followers");
constexpr Import kModule{"Quen5Code.widgetry"};
constexpr const char* kIsBound = "_hover_bound";

struct HoverBehavior {
    static void define(nb::module_& module) {
        Class(module, "HoverBehavior", {{"builtins", "object"}})
            .property("hovered", kivy::BooleanProperty(false))
            .property("hover_enabled", kivy::BooleanProperty(true))
            .method("__init__", init)
            .method("on_mouse_pos", on_mouse_pos, "window"_a, "pos"_a)
            .method("on_enter", on_enter)
            .method("on_leave", on_leave)
            .define();
    }

    static void init(const Widget& self, const nb::kwargs& kwargs) {
        kHoverBehavior.super(self).attr("__init__")(**kwargs);
        const Object module = kModule.get();
        if (!module.get<bool>(kIsBound)) {
            bridge::window().on("mouse_pos", tell_followers);
            module.set(kIsBound, true);
        }
        kFollowers.get().call("add", self);
    }

    static void tell_followers(const Object& window, const Object& pos) {
        for (const nb::handle follower : nb::list(kFollowers.get())) {
            follower.attr("on_mouse_pos")(window, pos);
        }
    }

    static void on_mouse_pos(const Widget& self, const Object&, const Point& pos) {
        if (self.call("get_root_window").is_none() || !self.get<bool>("hover_enabled")) return;
        const Point local = self.call<Point>("to_widget", pos.x, pos.y);
        const bool inside = self.call<bool>("collide_point", local.x, local.y);
        if (self.get<bool>("hovered") == inside) return;
        self.set("hovered", inside);
        self.call(inside ? "on_enter" : "on_leave");
    }

    // For the widget to take over.
    static void on_enter(const Widget&) {}
    static void on_leave(const Widget&) {}
};

}  // namespace

void define_hover_behavior(nb::module_& module) {
    module.attr(kFollowers.name) = Import{"weakref", "WeakSet"}();
    module.attr(kIsBound) = false;
    HoverBehavior::define(module);
}

}  // namespace quenvalor::widgets
