/*
 * Works out the table's sizes in two stages. for_device turns the design sizes into those of the
 * kind of device, and both makers of TableMetrics start from that result: at_start takes it as it
 * is, for_window multiplies it by the window's ratio to its first size.
 */
#include "app/table/metrics.h"

#include <algorithm>

namespace quenvalor::app {
namespace {

using bridge::dp;

constexpr bridge::Size kDesiredWindow{1600, 1200};
constexpr bridge::Size kInitialWindow{800, 600};
constexpr double kSpacing = 20;
constexpr double kFont = 25;
constexpr double kCardWidth = 130;
constexpr double kCardHeight = 200;
constexpr double kOverlapStep = 30;

}  // namespace

SizeConstants SizeConstants::for_device(platform::DeviceType device) {
    // Off a tablet this is 800 / 1600 = 0.5, so a card of 130 by 200 becomes 65 by 100 dp, and 80
    // high on a phone.
    const double scale = device == platform::DeviceType::Tablet
                             ? kTabletScale
                             : dp(kInitialWindow.width) / dp(kDesiredWindow.width);
    const double phone = device == platform::DeviceType::Phone ? kPhoneCardHeight : 1;
    return {
        .initial_window_size = {dp(kInitialWindow.width), dp(kInitialWindow.height)},
        .size_scale = scale,
        .spacing_size = kSpacing * scale,
        .font_size = bridge::sp(kFont * scale),
        .card_width = dp(kCardWidth * scale),
        .card_height = dp(kCardHeight * scale) * phone,
        .overlap_step_width = dp(kOverlapStep * scale),
        .overlap_step_height = dp(kOverlapStep * scale),
    };
}

TableMetrics TableMetrics::at_start(const SizeConstants& sizes) {
    return {.font_size = sizes.font_size,
            .card_width = sizes.card_width,
            .card_height = sizes.card_height,
            .overlap_step_width = sizes.overlap_step_width,
            .overlap_step_height = sizes.overlap_step_height};
}

TableMetrics TableMetrics::for_window(const SizeConstants& sizes, bridge::Size window) {
    // The first size must not be zero, as both ratios divide by it.
    const double scale_x = window.width / sizes.initial_window_size.width;
    const double scale_y = window.height / sizes.initial_window_size.height;
    double scale = std::min(scale_x, scale_y);
    // With ratios 1.5 and 2 the font grows by 2; with 2 and 0.8 it shrinks to 0.8, so one short
    // side is enough to make it smaller.
    if (scale >= 1) scale = std::max(scale_x, scale_y);
    return {.scale = scale,
            .scale_x = scale_x,
            .scale_y = scale_y,
            .font_size = sizes.font_size * scale,
            .card_width = sizes.card_width * scale_x,
            .card_height = sizes.card_height * scale_y,
            .overlap_step_width = sizes.overlap_step_width * scale_x,
            .overlap_step_height = sizes.overlap_step_height * scale_y};
}

}  // namespace quenvalor::app
