// Kivy's widgets from C++: the small values that they take, a handle that builds a tree of them in
// one expression, and the toolkit's names.
//
//   kivy::BoxLayout("orientation"_a = "vertical").add({
//       kivy::Label("text"_a = question),
//       kivy::Button("text"_a = "Yes").debounced(0.5s, on_logout, app, popup),
//   });
#pragma once

#include <initializer_list>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

#include "bridge/bundle.h"
#include "bridge/callback.h"
#include "bridge/clock.h"
#include "bridge/python.h"
#include "bridge/record.h"

namespace quenvalor::bridge {

struct Point {
    double x = 0, y = 0;
    [[nodiscard]] auto members() const { return std::tie(x, y); }
};

struct Size {
    double width = 0, height = 0;
    [[nodiscard]] auto members() const { return std::tie(width, height); }
};

// A widget's share of its layout. Where it is empty, the widget keeps its own size.
struct Hint {
    std::optional<double> x, y;
    [[nodiscard]] auto members() const { return std::tie(x, y); }
};
inline constexpr std::nullopt_t kFixed = std::nullopt;
inline constexpr Hint kFixedSize{kFixed, kFixed};

struct Colour {
    double red = 0, green = 0, blue = 0, alpha = 1;
    [[nodiscard]] auto members() const { return std::tie(red, green, blue, alpha); }
};

// Density-independent pixels, and the same scaled by the user's font size.
double dp(double value);
double sp(double value);

// The operations that build return the widget again, so that they chain.
class Widget : public Object {
public:
    using Object::Object;
    Widget() = default;
    Widget(Object value) : Object(std::move(value)) {}

    // Sets properties, in order: with("text"_a = caption, "disabled"_a = false).
    template <typename... Properties>
    Widget with(Properties&&... properties) const {
        return with_all(record(std::forward<Properties>(properties)...));
    }
    Widget with_all(const nb::dict& properties) const;

    Widget add(const Widget& child) const;
    Widget add(std::initializer_list<Widget> children) const;
    void clear() const { call("clear_widgets"); }

    // Binds a callback to an event, or to the changes of a property.
    template <typename F, typename... Bound>
    Widget on(const char* event, F function, Bound&&... bound) const {
        return bind(event, callback(std::move(function), std::forward<Bound>(bound)...));
    }

    // The same, but a repeat within the pause is dropped. Without a name it binds the release.
    template <typename F, typename... Bound>
    Widget debounced(const char* event, Seconds pause, F function, Bound&&... bound) const {
        return bind(event, callback(std::move(function), std::forward<Bound>(bound)...), pause);
    }
    template <typename F, typename... Bound>
    Widget debounced(Seconds pause, F function, Bound&&... bound) const {
        return debounced("on_release", pause, std::move(function), std::forward<Bound>(bound)...);
    }

    // Makes this button dismiss a popup.
    Widget closes(const Widget& popup, Seconds pause = 0.5s) const;

    // Makes this label lay its text out within its size, whenever that changes, so that it wraps
    // or shortens there.
    Widget text_within_size() const;

    [[nodiscard]] std::string text() const { return get<std::string>("text"); }
    [[nodiscard]] Point pos() const { return get<Point>("pos"); }
    [[nodiscard]] Size size() const { return get<Size>("size"); }
    // In the order in which they were added.
    [[nodiscard]] std::vector<Widget> children() const;

private:
    Widget bind(const char* event, const Object& callable) const;
    Widget bind(const char* event, const Object& callable, Seconds pause) const;
};

// An Import whose call makes a Widget.
struct WidgetClass : Import {
    template <typename... Args>
    Widget operator()(Args&&... args) const {
        return Import::operator()(std::forward<Args>(args)...);
    }
};

// The one window. The first call opens it.
Widget window();

// Kivy's lists of numbers, as properties and canvas instructions take them.
nb::list to_list(std::initializer_list<double> numbers);
nb::list to_list(Colour colour);

// Adds an instruction to a canvas and gives it back, to keep as a member.
Object draw(const Object& canvas, const Object& instruction);

}  // namespace quenvalor::bridge

template <>
struct nanobind::detail::has_arg_defaults<quenvalor::bridge::Widget> : std::true_type {};

namespace quenvalor::kivy {

inline constexpr bridge::WidgetClass AnchorLayout{"kivy.uix.anchorlayout", "AnchorLayout"};
inline constexpr bridge::WidgetClass AsyncImage{"kivy.uix.image", "AsyncImage"};
inline constexpr bridge::WidgetClass BoxLayout{"kivy.uix.boxlayout", "BoxLayout"};
inline constexpr bridge::WidgetClass Button{"kivy.uix.button", "Button"};
inline constexpr bridge::WidgetClass FileChooserListView{"kivy.uix.filechooser",
                                                         "FileChooserListView"};
inline constexpr bridge::WidgetClass FloatLayout{"kivy.uix.floatlayout", "FloatLayout"};
inline constexpr bridge::WidgetClass GridLayout{"kivy.uix.gridlayout", "GridLayout"};
inline constexpr bridge::WidgetClass Image{"kivy.uix.image", "Image"};
inline constexpr bridge::WidgetClass Label{"kivy.uix.label", "Label"};
inline constexpr bridge::WidgetClass Popup{"kivy.uix.popup", "Popup"};
inline constexpr bridge::WidgetClass RecycleGridLayout{"kivy.uix.recyclegridlayout",
                                                       "RecycleGridLayout"};
inline constexpr bridge::WidgetClass RecycleView{"kivy.uix.recycleview", "RecycleView"};
inline constexpr bridge::WidgetClass RelativeLayout{"kivy.uix.relativelayout", "RelativeLayout"};
inline constexpr bridge::WidgetClass Screen{"kivy.uix.screenmanager", "Screen"};
inline constexpr bridge::WidgetClass ScrollView{"kivy.uix.scrollview", "ScrollView"};
inline constexpr bridge::WidgetClass Spinner{"kivy.uix.spinner", "Spinner"};
inline constexpr bridge::WidgetClass TextInput{"kivy.uix.textinput", "TextInput"};
inline constexpr bridge::WidgetClass Widget{"kivy.uix.widget", "Widget"};

inline constexpr bridge::Import Animation{"kivy.animation", "Animation"};
inline constexpr bridge::Import App{"kivy.app", "App"};
inline constexpr bridge::Import ButtonBehavior{"kivy.uix.behaviors", "ButtonBehavior"};
inline constexpr bridge::Import RecycleDataViewBehavior{"kivy.uix.recycleview.views",
                                                        "RecycleDataViewBehavior"};
inline constexpr bridge::Import ToggleButtonBehavior{"kivy.uix.behaviors", "ToggleButtonBehavior"};

inline constexpr bridge::Import BooleanProperty{"kivy.properties", "BooleanProperty"};
inline constexpr bridge::Import ListProperty{"kivy.properties", "ListProperty"};
inline constexpr bridge::Import NumericProperty{"kivy.properties", "NumericProperty"};
inline constexpr bridge::Import ObjectProperty{"kivy.properties", "ObjectProperty"};
inline constexpr bridge::Import StringProperty{"kivy.properties", "StringProperty"};

inline constexpr bridge::Import Color{"kivy.graphics", "Color"};
inline constexpr bridge::Import Ellipse{"kivy.graphics", "Ellipse"};
inline constexpr bridge::Import Rectangle{"kivy.graphics", "Rectangle"};
inline constexpr bridge::Import RoundedRectangle{"kivy.graphics", "RoundedRectangle"};

}  // namespace quenvalor::kivy
