// HyperlinkLabel: a text label whose marked-up links open in the web browser. A link is a
// reference span whose name is the address: "[ref=https://...]text[/ref]".

#include "bridge/clock.h"
#include "widgets/library.h"

namespace quenvalor::widgets {
namespace {

constexpr Import kHyperlinkLabel = own("HyperlinkLabel");

struct HyperlinkLabel {
    static void define(nb::module_& module) {
        Class(module, "HyperlinkLabel", {kivy::Label})
            .method("__init__", init)
            .method("open_link", open_link, "instance"_a, "ref"_a)
            .define();
    }

    static void init(const Widget& self, const nb::kwargs& kwargs) {
        kHyperlinkLabel.super(self).attr("__init__")(**kwargs);
        self.set("markup", true);
        self.debounced("on_ref_press", 0.15s, self.get("open_link"));
    }

    // In a window the browser already has open, where it allows.
    static void open_link(const Widget&, const Object&, const Object& ref) {
        Import{"webbrowser", "open"}(ref);
    }
};

}  // namespace

void define_hyperlink_label(nb::module_& module) {
    HyperlinkLabel::define(module);
}

}  // namespace quenvalor::widgets
