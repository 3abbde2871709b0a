// The game's own widgets, for the screens that are built from them. The classes themselves live in
// the module Quen5Code.widgetry.
#pragma once

#include "bridge/kivy.h"

namespace quenvalor::widgets {

inline constexpr bridge::WidgetClass AvatarPicker{"Quen5Code.widgetry", "AvatarPicker"};
inline constexpr bridge::WidgetClass ColoredSwitch{"Quen5Code.widgetry", "ColoredSwitch"};
inline constexpr bridge::WidgetClass CustomDivider{"Quen5Code.widgetry", "CustomDivider"};
inline constexpr bridge::WidgetClass CustomTabbedPanel{"Quen5Code.widgetry", "CustomTabbedPanel"};
inline constexpr bridge::WidgetClass HyperlinkLabel{"Quen5Code.widgetry", "HyperlinkLabel"};
inline constexpr bridge::WidgetClass ImageButton{"Quen5Code.widgetry", "ImageButton"};
inline constexpr bridge::WidgetClass LabeledProgressBar{"Quen5Code.widgetry", "LabeledProgressBar"};
inline constexpr bridge::WidgetClass PasswordField{"Quen5Code.widgetry", "PasswordField"};
inline constexpr bridge::WidgetClass RoundedButton{"Quen5Code.widgetry", "RoundedButton"};
inline constexpr bridge::WidgetClass RoundedButtonSimple{"Quen5Code.widgetry",
                                                         "RoundedButtonSimple"};
inline constexpr bridge::WidgetClass RoundedLabel{"Quen5Code.widgetry", "RoundedLabel"};
inline constexpr bridge::WidgetClass StyledSpinner{"Quen5Code.widgetry", "StyledSpinner"};

}  // namespace quenvalor::widgets
