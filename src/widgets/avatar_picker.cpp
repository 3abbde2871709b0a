// AvatarPicker: a popup for choosing one picture file. A file chooser fills its left half; the
// right half previews the selected file over its name, size and pixel dimensions, above the
// buttons Cancel and Select. The preview decodes the file as the game's avatars are decoded
// (`bridge/pictures.h`), never by Kivy's loader; a file that does not decode leaves the picture
// before in place, dimmed, and says that it cannot be used, as `preview` does for a path that the
// owner gives. A choice of a file that the preview shows, by Select or by a double tap, raises
// `on_choose` with the path; what happens to the file, and when the picker closes, is its owner's
// business.

#include <algorithm>
#include <cctype>
#include <optional>
#include <string>
#include <string_view>

#include "bridge/clock.h"
#include "bridge/language.h"
#include "bridge/log.h"
#include "bridge/pictures.h"
#include "widgets/library.h"
#include "widgets/widgetry.h"

namespace quenvalor::widgets {
namespace {

using bridge::Text;

constexpr Import kAvatarPicker = own("AvatarPicker");
constexpr Import kOsPath{"os.path"};
constexpr const char* kExtensions[] = {".png", ".jpg", ".jpeg", ".webp",
                                       ".bmp", ".gif", ".tif",  ".tiff"};

constexpr const char* kDefaultTitle = "Choose an avatar image";
constexpr Text kHint{"Select an image file to preview.", "请选择一个图片文件以预览。"};
constexpr Text kCancel{"Cancel", "取消"};
constexpr Text kSelect{"Select", "选用"};

constexpr Colour kPreviewBackground{0.2, 0.2, 0.2, 1};
constexpr double kPreviewCornerRadius = 12;
constexpr double kDimmed = 0.25;

// A picture by its extension, whatever its letter case, and a regular file.
bool is_image(const nb::str& path) {
    const auto extension = Object(kOsPath.call("splitext", path)[1]).call<std::string>("lower");
    const bool is_picture =
        std::ranges::any_of(kExtensions, [&](const char* picture) { return extension == picture; });
    return is_picture && kOsPath.call<bool>("isfile", path);
}

// The chooser's name pattern for files with this extension, "*.[pP][nN][gG]" for ".png": its
// patterns tell capitals from small letters, and a camera names its pictures "IMG_0001.JPG".
std::string any_case_pattern(std::string_view extension) {
    std::string pattern = "*";
    for (const char letter : extension) {
        const auto code = static_cast<unsigned char>(letter);
        if (std::isalpha(code)) {
            pattern += {'[', static_cast<char>(std::tolower(code)),
                        static_cast<char>(std::toupper(code)), ']'};
        } else {
            pattern += letter;
        }
    }
    return pattern;
}

// The first of the selection, or nothing. A path stays a Python text, which holds any file name.
nb::str first_of(const Object& selection) {
    return nb::len(selection) > 0 ? nb::str(selection[0]) : nb::str("");
}

struct AvatarPicker {
    static void define(nb::module_& module) {
        nb::set extensions;
        for (const char* extension : kExtensions) {
            extensions.add(extension);
        }
        module.attr("IMAGE_EXTS") = extensions;
        module.def("_is_image", is_image, "path"_a);

        Class(module, "AvatarPicker", {kivy::Popup})
            .property("selected_path", kivy::StringProperty(""))
            .property("preview_source", kivy::StringProperty(""))
            .property("info_text", kivy::StringProperty(kHint.english))
            .property("preview_visible", kivy::BooleanProperty(false))
            .property("__events__", nb::make_tuple("on_choose"))
            .method("__init__", init, "start_path"_a = nb::none(), "title"_a = nb::none(),
                    "language"_a = nb::none(), "font_size"_a = bridge::sp(16),
                    "size_hint"_a = nb::make_tuple(1, 1), "kwargs"_a)
            .slot("_update_preview_bg", update_preview_bg)
            .method("_on_selection_change", on_selection_change, "chooser"_a, "selection_list"_a)
            .slot("_on_submit_double_click", on_submit_double_click)
            .slot("_update_preview_visibility", update_preview_visibility)
            .method("preview", preview, "path"_a)
            .slot("on_open", on_open)
            .slot("on_use_this_image", on_use_this_image)
            .method("on_choose", on_choose, "path"_a)
            .define();
    }

    static void init(const Widget& self, const Object& start_path, const Object& title,
                     const Object& language, const Object& font_size, const Object& size_hint,
                     const nb::kwargs& kwargs) {
        kAvatarPicker.super(self).attr("__init__")(**kwargs);
        const bool has_title = nb::isinstance<nb::str>(title) && title.as<bool>();
        self.set("title", has_title ? title : nb::str(kDefaultTitle));
        self.set("language", language.as<bool>() ? language : nb::str("ENG"));
        self.set("font_size", font_size);
        self.set("size_hint", size_hint);
        self.set("auto_dismiss", false);
        const bridge::Language shown = language_of(self);

        const Widget grid = kivy::GridLayout("cols"_a = 2, "spacing"_a = bridge::dp(12),
                                             "padding"_a = bridge::dp(12));
        const Widget left =
            kivy::BoxLayout("orientation"_a = "vertical", "size_hint"_a = nb::make_tuple(0.5, 1));
        left.add(make_chooser(self, start_path));

        const Widget right =
            kivy::BoxLayout("orientation"_a = "vertical", "spacing"_a = bridge::dp(8),
                            "size_hint"_a = nb::make_tuple(0.5, 1));
        right.add({make_preview(self), make_info(self, shown), make_buttons(self, shown)});
        grid.add({left, right});
        self.set("content", grid);
        // The label follows `info_text` only from now on.
        self.get("info_label").set("text", self.get("info_text"));
    }

    static Widget make_chooser(const Widget& self, const Object& start_path) {
        nb::list filters;
        for (const char* extension : kExtensions) {
            filters.append(any_case_pattern(extension));
        }
        const Widget chooser =
            kivy::FileChooserListView("size_hint"_a = nb::make_tuple(1, 1), "multiselect"_a = false,
                                      "dirselect"_a = false, "filters"_a = filters);
        if (start_path.as<bool>() && kOsPath.call<bool>("isdir", start_path)) {
            chooser.set("path", start_path);
        }
        self.set("fc", chooser);
        chooser.on("selection", self.get("_on_selection_change"));
        chooser.on("on_submit", self.get("_on_submit_double_click"));
        return chooser;
    }

    static Widget make_preview(const Widget& self) {
        const Widget container = kivy::BoxLayout("size_hint"_a = nb::make_tuple(1, 0.6));
        self.set("preview_container", container);
        const Object canvas = container.get("canvas").get("before");
        draw(canvas, kivy::Color("rgba"_a = to_list(kPreviewBackground)));
        self.set("_preview_bg",
                 draw(canvas, kivy::RoundedRectangle(
                                  "pos"_a = container.get("pos"), "size"_a = container.get("size"),
                                  "radius"_a = to_list({kPreviewCornerRadius}))));
        container.on("pos", self.get("_update_preview_bg"))
            .on("size", self.get("_update_preview_bg"));

        const Widget preview =
            kivy::Image("size_hint"_a = nb::make_tuple(1, 1), "fit_mode"_a = "contain",
                        "mipmap"_a = true, "opacity"_a = kDimmed);
        self.set("preview_img", preview);
        self.on("preview_visible", self.get("_update_preview_visibility"));
        return container.add(preview);
    }

    // The text wraps at the label's width.
    static Widget make_info(const Widget& self, bridge::Language shown) {
        self.set("info_text_default", kHint.in(shown));
        self.set("info_text", self.get("info_text_default"));
        const Widget info =
            kivy::Label("size_hint"_a = nb::make_tuple(1, 0.2), "markup"_a = true,
                        "font_size"_a = self.get("font_size"), "halign"_a = "center");
        self.set("info_label", info);
        info.on("size", [](const Widget& label, const Size& size) {
            label.set("text_size", nb::make_tuple(size.width, nb::none()));
        });
        self.on("info_text", show_info, info);
        return info;
    }

    static void show_info(const Widget& label, const Widget&, const Object& text) {
        label.set("text", text);
    }

    static Widget make_buttons(const Widget& self, bridge::Language shown) {
        const Widget row = kivy::BoxLayout(
            "orientation"_a = "horizontal", "size_hint"_a = nb::make_tuple(0.6, 0.1),
            "spacing"_a = bridge::dp(10), "pos_hint"_a = bridge::record("center_x"_a = 0.5));
        const Object font_size = self.get("font_size");
        const Widget cancel =
            RoundedButton("text"_a = kCancel.in(shown), "size_hint"_a = nb::make_tuple(0.5, 1),
                          "font_size"_a = font_size);
        const Widget use =
            RoundedButton("text"_a = kSelect.in(shown), "size_hint"_a = nb::make_tuple(0.5, 1),
                          "font_size"_a = font_size, "disabled"_a = true);
        self.set("btn_use", use);
        cancel.on("on_release", self.get("dismiss"));
        use.on("on_release", self.get("on_use_this_image"));
        return row.add({cancel, use});
    }

    static void update_preview_bg(const Widget& self) {
        const Widget container = self.get("preview_container");
        self.get("_preview_bg").set("pos", container.get("pos"));
        self.get("_preview_bg").set("size", container.get("size"));
    }

    static void on_selection_change(const Widget& self, const Object&, const Object& selection) {
        const nb::str path = first_of(selection);
        self.set("selected_path", path);
        preview(self, path);
    }

    // On the UI thread, as Kivy's loader did: a picture of 2048 by 2048 pixels of noise, the
    // slowest to decode, took 0.14 s as a progressive JPEG of 4 MiB and 0.09 s as a PNG of 12 MiB.
    static void preview(const Widget& self, const nb::str& path) {
        if (!is_image(path)) {
            self.set("preview_visible", false);
            self.set("preview_source", "");
            self.get("preview_img").set("texture", nb::none());
            self.set("info_text", self.get("info_text_default"));
            return;
        }
        // The name is escaped, so that brackets in it show as they are and open no markup.
        const Object name = Import{"kivy.utils", "escape_markup"}(kOsPath.call("basename", path));
        const std::string about = bridge::fill("[b]{}[/b]\n{}", name, size_text(path));
        const auto picture = picture_of(path);
        if (!picture) {
            self.set("preview_visible", false);
            self.set("info_text",
                     bridge::fill("{}\n{}", about, bridge::kNotShowable.in(language_of(self))));
            return;
        }
        self.get("preview_img").set("texture", bridge::texture_of(*picture));
        self.set("preview_source", path);
        self.set("preview_visible", true);
        self.set("info_text",
                 bridge::fill("{}\n{}x{} px", about, picture->full_width, picture->full_height));
    }

    // The file's picture, or nothing, and in the log why, when it does not decode.
    static std::optional<bridge::Picture> picture_of(const nb::str& path) {
        try {
            return bridge::read_picture(path);
        } catch (const nb::python_error& error) {
            if (!error.matches(PyExc_Exception)) throw;
            bridge::package_log.warning("Could not show the picture {}: {}", path, error);
        } catch (const std::exception& error) {
            bridge::package_log.warning("Could not show the picture {}: {}", path, error);
        }
        return std::nullopt;
    }

    static bridge::Language language_of(const Widget& self) {
        return self.get("language").equal(nb::str("CHN")) ? bridge::Language::Chinese
                                                          : bridge::Language::English;
    }

    // Kilobytes to the nearest whole number, halves to the even one; nothing when unreadable.
    static std::string size_text(const nb::str& path) {
        try {
            const double kilobytes = kOsPath.call<double>("getsize", path) / 1024;
            return nb::str("{:.0f} KB").format(kilobytes).c_str();
        } catch (const nb::python_error&) {
            return "";
        }
    }

    static void update_preview_visibility(const Widget& self) {
        const bool visible = self.get<bool>("preview_visible");
        self.get("preview_img").set("opacity", visible ? 1.0 : kDimmed);
        self.get("btn_use").set("disabled", !visible);
    }

    static void on_submit_double_click(const Widget& self, const Object&, const Object& selection) {
        choose(self, first_of(selection));
    }

    static void on_use_this_image(const Widget& self) {
        choose(self, self.get<nb::str>("selected_path"));
    }

    // Only the file that the preview shows, and only while it is there.
    static void choose(const Widget& self, const nb::str& path) {
        const bool is_shown =
            self.get<bool>("preview_visible") && self.get("preview_source").equal(path);
        if (is_shown && is_image(path)) self.call("dispatch", "on_choose", path);
    }

    // Owners bind to the event; the picker itself does nothing with a choice.
    static void on_choose(const Widget&, const Object&) {}

    static void on_open(const Widget& self) {
        bridge::schedule_once(
            bridge::callback([](const Widget& chooser) { chooser.set("focus", true); },
                             self.get<Widget>("fc")),
            0s);
    }
};

}  // namespace

void define_avatar_picker(nb::module_& module) {
    AvatarPicker::define(module);
}

}  // namespace quenvalor::widgets
