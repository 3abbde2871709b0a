// The shapes that the screens and popups repeat, in the current theme, language and size: a
// themed button, a label on a plate or without one, a choice box, a switch, a text field, a row,
// a column and a popup. A few popups keep Kivy's own colours instead of the theme's.
//
//   constexpr Text kTitle{"Log out", "登出游戏"};
//
//   Popup popup = ui.popup(kTitle, {0.4, 0.4});
//   popup.content(ui.column({
//       ui.label(kQuestion, {1, 0.5}),
//       ui.row({0.6, 0.5}, {ui.button(kYes, {0.4, 1}).debounced(0.5s, on_logout, popup),
//                           ui.button(kNo, {0.4, 1}).closes(popup)}),
//   }));
//   popup.open();
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "bridge/kivy.h"
#include "bridge/language.h"

namespace quenvalor::app {

class Shell;

using bridge::Hint;
using bridge::Text;
using bridge::Widget;

class Popup : public Widget {
public:
    using Widget::Widget;
    Popup(Widget popup) : Widget(std::move(popup)) {}

    Popup content(const Widget& content) const;
    void open() const { call("open"); }
    void dismiss() const { call("dismiss"); }
};

// A box's gaps, in units of the popups' spacing: between its children, and around them.
struct Gaps {
    double spacing = 1;
    double padding = 0.5;
};

// Whose colours the popup, its texts and its buttons wear. Choice boxes keep the theme's either
// way.
enum class Look : std::uint8_t { Themed, Kivy };

class Ui {
public:
    explicit Ui(const Shell& shell, Look look = Look::Themed) : shell_(shell), look_(look) {}

    [[nodiscard]] std::string text(const Text& text) const;

    // Opens nothing yet. It closes when touched outside, as every popup does.
    [[nodiscard]] Popup popup(const std::string& title, Hint size) const;
    [[nodiscard]] Popup popup(const Text& title, Hint size) const {
        return popup(text(title), size);
    }
    [[nodiscard]] Widget column(std::initializer_list<Widget> children) const;
    [[nodiscard]] Widget row(Hint size, std::initializer_list<Widget> children) const {
        return row(size, Gaps{}, children);
    }
    [[nodiscard]] Widget row(Hint size, Gaps gaps, std::initializer_list<Widget> children) const;
    [[nodiscard]] Widget label(const std::string& text, Hint size) const;
    [[nodiscard]] Widget label(const Text& text, Hint size) const {
        return label(this->text(text), size);
    }
    [[nodiscard]] Widget button(const std::string& text, Hint size) const;
    [[nodiscard]] Widget button(const Text& text, Hint size) const {
        return button(this->text(text), size);
    }
    // A label of one line: a text wider than the label ends in "..." where the label does, as the
    // popup shows it in either language.
    [[nodiscard]] Widget line(const std::string& text, Hint size) const;
    [[nodiscard]] Widget line(const Text& text, Hint size) const {
        return line(this->text(text), size);
    }
    // A text on the popup's own background, without a plate.
    [[nodiscard]] Widget plain(const std::string& text, Hint size) const;
    [[nodiscard]] Widget plain(const Text& text, Hint size) const {
        return plain(this->text(text), size);
    }
    // Shows `text`, which need not be one of the values; its list has rows `row_height` high.
    [[nodiscard]] Widget spinner(const std::string& text, const std::vector<std::string>& values,
                                 Hint size, double row_height) const;
    // A switch that shows `active` and does not flip by itself.
    [[nodiscard]] Widget toggle(bool active, Hint size) const;
    [[nodiscard]] Widget input(const std::string& text, Hint size) const;

    // The gap of popups, in pixels.
    [[nodiscard]] double spacing() const;

private:
    [[nodiscard]] bool is_themed() const { return look_ == Look::Themed; }

    const Shell& shell_;
    Look look_;
};

}  // namespace quenvalor::app
