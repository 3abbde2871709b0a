// The splash screen: the web site's address as a link, the animated logo, and whether the network
// could be reached. And a placeholder for a table of several players, which nothing shows yet.

#include "app/shell.h"
#include "app/startup/app.h"
#include "bridge/classes.h"
#include "bridge/record.h"
#include "widgets/widgetry.h"

namespace quenvalor::app {
namespace {

using bridge::dp;
using bridge::Hint;
using bridge::Import;
using bridge::Widget;

// A constexpr Import can hold only the names, not the Python class, so these can stand here before
// define_splash_classes has registered the classes.
constexpr Import kSplashScreen{"Quen5Code.quenvalor", "SplashScreen"};
constexpr Import kMultiPlayerScreen{"Quen5Code.quenvalor", "MultiPlayerScreen"};
constexpr double kLogoSide = 200;

// A Kivy pos_hint that centres a widget across its parent, with its middle at the fraction y of
// the parent's height, counted from the bottom: 0.8 is near the top and 0.2 near the bottom.
nb::dict at_height(double y) {
    return bridge::record("center_x"_a = 0.5, "center_y"_a = y);
}

Widget site_link(const Shell& shell) {
    const std::string& site = shell.addresses.site_base_url;
    // On iOS the address is a plain label at the normal font size, with no markup and nothing to
    // press. Elsewhere the font is twice as large, and so is the height of the line, 40 against
    // 20.
    if (shell.machine.system == platform::System::Ios) {
        return kivy::Label("text"_a = site, "font_size"_a = shell.sizes.font_size,
                           "size_hint"_a = Hint{1, bridge::kFixed}, "height"_a = dp(20),
                           "pos_hint"_a = at_height(0.8));
    }
    const bool is_chinese = shell.language() == bridge::Language::Chinese;
    // Only the target of the link carries the language; the text on the screen stays the bare
    // address.
    const std::string link = is_chinese ? site + "?lang=zh-hans" : site;
    return widgets::HyperlinkLabel(
        "text"_a = bridge::fill("[ref={}][color=0000ff][u]{}[/u][/color][/ref]", link, site),
        "markup"_a = true, "font_size"_a = 2 * shell.sizes.font_size,
        "size_hint"_a = Hint{1, bridge::kFixed}, "height"_a = dp(40),
        "pos_hint"_a = at_height(0.8));
}

void init_splash_screen(const Widget& self, const nb::kwargs& kwargs) {
    // The base initialiser must run first: Kivy sets up the widget's properties and children
    // there, and the set and add calls below rely on them.
    kSplashScreen.super(self).attr("__init__")(**kwargs);
    const Shell& shell = app::shell();
    const double spacing = dp(shell.sizes.spacing_size);
    const Widget logo =
        kivy::AsyncImage("source"_a = shell.assets.splash_logo, "size_hint"_a = bridge::kFixedSize,
                         "size"_a = bridge::Size{dp(kLogoSide), dp(kLogoSide)},
                         "pos_hint"_a = at_height(0.5), "fit_mode"_a = "contain");
    // Keeps the logo as an attribute of the screen, so that it can be reached without searching
    // the widget tree.
    self.set("logo_splash", logo);
    const Widget message = kivy::Label("text"_a = shell.notices.internet_message,
                                       "font_size"_a = 2 * shell.sizes.font_size,
                                       "size_hint"_a = Hint{1, bridge::kFixed}, "height"_a = dp(40),
                                       "pos_hint"_a = at_height(0.2));
    // The positions of the link, the logo and the message are fractions of this container, not of
    // the window. It takes half of the width and leaves the rest as margin on both sides.
    const Widget container =
        kivy::FloatLayout("size_hint"_a = Hint{0.5, 0.5}, "pos_hint"_a = at_height(0.5))
            .add({site_link(shell), logo, message});
    self.add(
        kivy::BoxLayout("orientation"_a = "vertical", "padding"_a = spacing, "spacing"_a = spacing)
            .add(container));
}

void init_multi_player_screen(const Widget& self, const nb::kwargs& kwargs) {
    kMultiPlayerScreen.super(self).attr("__init__")(**kwargs);
    // The GameScreen class is looked up by name in the Python module, so this code needs no C++
    // header for it.
    const Widget table = Import{"Quen5Code.quenvalor", "GameScreen"}();
    table.add(kivy::Label("text"_a = "Multiplayer UI - loaded"));
    self.set("root", table);
    self.add(table);
}

}  // namespace

// Registers both classes in the module under the names that the Import constants above use; the
// two must agree, or the super calls fail to find their class.
void define_splash_classes(nb::module_& module) {
    bridge::Class(module, "SplashScreen", {kivy::Screen})
        .method("__init__", init_splash_screen)
        .define();
    bridge::Class(module, "MultiPlayerScreen", {kivy::Screen})
        .method("__init__", init_multi_player_screen)
        .define();
}

}  // namespace quenvalor::app
