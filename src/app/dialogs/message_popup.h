// The general message box: a title, a message and one OK button. It closes by the button, by a
// touch outside or by itself after a while, and then tells the player that play can go on.
#pragma once

#include <string>

#include "bridge/clock.h"

namespace quenvalor::app {

inline constexpr bridge::Seconds kDismissTimer = 20s;

void open_warning_popup(const std::string& title, const std::string& message,
                        bool disable_button = false, bridge::Seconds dismiss_timer = kDismissTimer);

// The same a while later, once what the UI thread is doing has been drawn.
void post_warning_popup(bridge::Seconds delay, const std::string& title,
                        const std::string& message);

}  // namespace quenvalor::app
