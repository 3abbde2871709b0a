// The sizes of the table. The layout is designed for a window of 1600 by 1200 density-independent
// pixels and starts at half of that; a tablet draws everything almost twice as large. Every size
// then follows the window: widths with its width, heights with its height, and the font with the
// smaller ratio while the window is smaller than its first size, else with the larger.
#pragma once

#include "bridge/kivy.h"
#include "platform/platform.h"

namespace quenvalor::app {

inline constexpr double CARD_DISPLAY_SCALE = 0.8;  // Of cards outside the hand.
inline constexpr double kPhoneCardHeight = 0.8;
inline constexpr double kTabletScale = 0.9;
inline constexpr bridge::Size RUNNING_WINDOW_SIZE{800, 600};  // Plain pixels, on desktops.

// The values that the start fixes, all in pixels but `size_scale` and `spacing_size`.
struct SizeConstants {
    bridge::Size initial_window_size;  // 800 by 600 density-independent pixels.
    double size_scale;                 // 0.5, or 0.9 on a tablet.
    double spacing_size;               // Of popups and the splash screen, in dp.
    double font_size;
    double card_width;
    double card_height;
    double overlap_step_width;
    double overlap_step_height;

    static SizeConstants for_device(platform::DeviceType device);
};

struct TableMetrics {
    double scale = 1;
    double scale_x = 1;
    double scale_y = 1;
    double font_size;
    double card_width;
    double card_height;
    double overlap_step_width;
    double overlap_step_height;

    static TableMetrics at_start(const SizeConstants& sizes);
    // Always from the constants, so that scales do not compound.
    static TableMetrics for_window(const SizeConstants& sizes, bridge::Size window);
};

}  // namespace quenvalor::app
