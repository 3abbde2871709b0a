// CustomTabbedPanel: a row of tab buttons over a content area that shows one tab's content at a
// time. The selected tab's button is orange and the others are blue. Tabs select on every
// release, without a pause, since selecting twice does no harm.

#include "widgets/library.h"

namespace quenvalor::widgets {
namespace {

constexpr Import kCustomTabbedPanel = own("CustomTabbedPanel");
constexpr Colour kSelected{1.0, 0.5, 0.0, 1.0};
constexpr Colour kOther{0.2, 0.6, 1.0, 1.0};
constexpr double kTabFontShare = 0.9;
constexpr double kDefaultFontSize = 18;

struct CustomTabbedPanel {
    static void define(nb::module_& module) {
        Class(module, "CustomTabbedPanel", {kivy::BoxLayout})
            .property("tab_names", kivy::ListProperty(nb::list()))
            .property("font_size", kivy::NumericProperty(kDefaultFontSize))
            .property("selected_tab_index", kivy::NumericProperty(0))
            .property("tab_buttons", kivy::ListProperty(nb::list()))
            .property("tab_contents", kivy::ListProperty(nb::list()))
            .method("__init__", init, "tab_names"_a = nb::none(), "font_size"_a = kDefaultFontSize,
                    "tab_height"_a = bridge::dp(30), "kwargs"_a)
            .method("build_tabs", build_tabs)
            .method("select_tab", select_tab, "index"_a)
            .method("set_tab_content", set_tab_content, "index"_a, "widget"_a)
            .method("set_content_background_color", set_content_background_color, "rgba"_a)
            .slot("_update_content_bg", update_content_bg)
            .define();
    }

    static void init(const Widget& self, const Object& tab_names, const Object& font_size,
                     const Object& tab_height, const nb::kwargs& kwargs) {
        refuse(kwargs, "CustomTabbedPanel", {"orientation"});
        kCustomTabbedPanel.super(self).attr("__init__")("orientation"_a = "vertical", **kwargs);
        self.set("font_size", font_size);
        self.set("tab_names", tab_names.is_none() ? nb::list() : tab_names);
        self.set("tab_height", tab_height);
        self.set("tab_buttons", nb::list());
        self.set("tab_contents", nb::list());

        const Widget header =
            kivy::BoxLayout("orientation"_a = "horizontal", "size_hint_y"_a = nb::none(),
                            "height"_a = tab_height, "spacing"_a = bridge::dp(10));
        const Widget content = kivy::BoxLayout();
        self.set("tab_header_bar", header);
        self.set("content_area", content);
        const Object canvas = content.get("canvas").get("before");
        self.set("_bg_color", draw(canvas, kivy::Color("rgba"_a = to_list({1, 1, 1, 1}))));
        self.set("_bg_rect", draw(canvas, kivy::Rectangle("pos"_a = content.get("pos"),
                                                          "size"_a = content.get("size"))));
        content.on("pos", self.get("_update_content_bg"))
            .on("size", self.get("_update_content_bg"));
        self.add({header, content});
        build_tabs(self);
    }

    // Contents given earlier are dropped for placeholders; the selected position stays.
    static void build_tabs(const Widget& self) {
        const Widget header = self.get("tab_header_bar");
        header.clear();
        self.get<Widget>("content_area").clear();
        const Object buttons = self.get("tab_buttons");
        const Object contents = self.get("tab_contents");
        const nb::slice everything{nb::none(), nb::none(), nb::none()};
        buttons.attr("__delitem__")(everything);
        contents.attr("__delitem__")(everything);

        const auto names = self.get<std::vector<Object>>("tab_names");
        const double font_size = self.get<double>("font_size");
        for (std::size_t position = 0; position < names.size(); ++position) {
            const Widget button = own("RoundedButtonSimple")(
                "text"_a = names[position], "font_size"_a = kTabFontShare * font_size,
                "size_hint"_a = nb::make_tuple(1.0 / static_cast<double>(names.size()), 1));
            button.on("on_release", select_position, self, position);
            header.add(button);
            buttons.call("append", button);
            contents.call("append",
                          kivy::Label("text"_a = "Content for " + bridge::to_text(names[position]),
                                      "font_size"_a = font_size));
        }
        select_tab(self, self.get<long>("selected_tab_index"));
    }

    static void select_position(const Widget& self, std::size_t position) {
        select_tab(self, static_cast<long>(position));
    }

    // A position outside the tabs selects nothing, so that a panel without tabs stays empty.
    static void select_tab(const Widget& self, long index) {
        const auto contents = self.get<std::vector<Widget>>("tab_contents");
        if (index < 0 || index >= static_cast<long>(contents.size())) return;
        self.set("selected_tab_index", index);
        const Widget content = self.get("content_area");
        content.clear();
        const auto buttons = self.get<std::vector<Widget>>("tab_buttons");
        for (std::size_t position = 0; position < buttons.size(); ++position) {
            const bool selected = static_cast<long>(position) == index;
            buttons[position].set("background_color", selected ? kSelected : kOther);
        }
        content.add(contents[index]);
    }

    static void set_tab_content(const Widget& self, long index, const Widget& widget) {
        const Object contents = self.get("tab_contents");
        if (index < 0 || index >= static_cast<long>(nb::len(contents))) return;
        contents[index] = widget;
        if (index == self.get<long>("selected_tab_index")) select_tab(self, index);
    }

    static void set_content_background_color(const Widget& self, const Object& rgba) {
        self.get("_bg_color").set("rgba", rgba);
    }

    static void update_content_bg(const Widget& self) {
        const Widget content = self.get("content_area");
        self.get("_bg_rect").set("pos", content.get("pos"));
        self.get("_bg_rect").set("size", content.get("size"));
    }
};

}  // namespace

void define_custom_tabbed_panel(nb::module_& module) {
    CustomTabbedPanel::define(module);
}

}  // namespace quenvalor::widgets
