/*
 * Turns the sizes, fonts and colours held by the shell into Kivy widgets, and hands them back for
 * the caller to nest and open. Font size, gaps and theme are read at the moment of building and
 * nothing here updates a widget afterwards, so after a change of scale or theme a popup has to be
 * built anew to follow it. The look given to Ui decides whether popups, labels and buttons get
 * theme colours at all.
 */
#include "app/dialogs/ui.h"

#include "app/shell.h"
#include "widgets/widgetry.h"

namespace quenvalor::app {

using bridge::dp;

// Returns the popup again, so that open() can follow in the same expression.
Popup Popup::content(const Widget& content) const {
    set("content", content);
    return *this;
}

std::string Ui::text(const Text& text) const {
    return shell_.text(text);
}

// Scales first and converts last: a spacing_size of 10 at a scale of 1.5 gives dp(15).
double Ui::spacing() const {
    return dp(shell_.sizes.spacing_size * shell_.metrics.scale);
}

Popup Ui::popup(const std::string& title, Hint size) const {
    const Popup popup = kivy::Popup(
        "title"_a = title, "title_align"_a = "center", "title_font"_a = shell_.assets.font_bold,
        "title_size"_a = shell_.metrics.font_size, "size_hint"_a = size);
    // With Look::Kivy these properties stay unset, so Kivy's defaults apply.
    if (is_themed()) {
        // No background picture, so that the theme's colour shows flat.
        const Theme& theme = shell_.theme();
        popup.with("title_color"_a = theme.window_text_color, "background"_a = "",
                   "background_color"_a = theme.window_bg);
    }
    return popup;
}

Widget Ui::column(std::initializer_list<Widget> children) const {
    return kivy::BoxLayout("orientation"_a = "vertical", "spacing"_a = spacing(),
                           "padding"_a = spacing())
        .add(children);
}

// Both gaps are multiples of spacing(): where that is 8, the default Gaps put 8 pixels between the
// children and 4 around them.
Widget Ui::row(Hint size, Gaps gaps, std::initializer_list<Widget> children) const {
    return kivy::BoxLayout("orientation"_a = "horizontal", "size_hint"_a = size,
                           "spacing"_a = gaps.spacing * spacing(),
                           "padding"_a = gaps.padding * spacing(),
                           "pos_hint"_a = bridge::record("center_x"_a = 0.5, "center_y"_a = 0.5))
        .add(children);
}

Widget Ui::label(const std::string& text, Hint size) const {
    const Widget label = widgets::RoundedLabel(
        "text"_a = text, "font_size"_a = shell_.metrics.font_size, "size_hint"_a = size);
    if (is_themed()) label.set("color", shell_.theme().bn_text_color);
    return label;
}

Widget Ui::line(const std::string& text, Hint size) const {
    // Kivy shortens a text only where text_size bounds its width, so the shorten options alone
    // would not be enough.
    return label(text, size)
        .with("shorten"_a = true, "shorten_from"_a = "right")
        .text_within_size();
}

Widget Ui::button(const std::string& text, Hint size) const {
    const Widget button = widgets::RoundedButton("text"_a = text, "size_hint"_a = size,
                                                 "font_size"_a = shell_.metrics.font_size);
    if (is_themed()) {
        const Theme& theme = shell_.theme();
        button.call("set_bg_color", theme.button_bg);
        button.call("set_text_color", theme.bn_text_color);
    }
    return button;
}

Widget Ui::plain(const std::string& text, Hint size) const {
    const Widget label = kivy::Label("text"_a = text, "font_size"_a = shell_.metrics.font_size,
                                     "size_hint"_a = size);
    // A themed popup is painted in window_bg, so a text without a plate takes the window's text
    // colour and not the bn_text_color of labels and buttons.
    if (is_themed()) label.set("color", shell_.theme().window_text_color);
    return label;
}

Widget Ui::spinner(const std::string& text, const std::vector<std::string>& values, Hint size,
                   double row_height) const {
    const Theme& theme = shell_.theme();
    const double font_size = shell_.metrics.font_size;
    return widgets::StyledSpinner(
        "text"_a = text, "values"_a = values, "font_size"_a = font_size, "size_hint"_a = size,
        "dropdown_height"_a = row_height, "dropdown_font_size"_a = font_size,
        "dropdown_bg_color"_a = theme.button_bg, "dropdown_text_color"_a = theme.bn_text_color,
        "selected_bg_color"_a = theme.button_bg, "selected_text_color"_a = theme.bn_text_color,
        "pos_hint"_a = bridge::record("center_x"_a = 0.5, "center_y"_a = 0.5));
}

Widget Ui::toggle(bool active, Hint size) const {
    return widgets::ColoredSwitch(
        "active"_a = active, "size_hint"_a = size,
        "pos_hint"_a = bridge::record("center_x"_a = 0.5, "center_y"_a = 0.5));
}

Widget Ui::input(const std::string& text, Hint size) const {
    // With multiline off, Enter validates the field instead of adding a line. The font is a tenth
    // smaller than a label's: 20 becomes 18.
    return kivy::TextInput("text"_a = text, "multiline"_a = false,
                           "font_size"_a = shell_.metrics.font_size * 0.9, "size_hint"_a = size);
}

}  // namespace quenvalor::app
