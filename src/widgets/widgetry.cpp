// The game's own widgets, from which every screen and popup is drawn. Each class lives in a file
// of its own; this module defines them in an order in which every base comes before its users.

#include "bridge/log.h"
#include "widgets/library.h"

namespace quenvalor::widgets {

NB_MODULE(widgetry, module) {
    module.attr("logger") = Import{"logging", "getLogger"}(bridge::package_log.name);
    define_hover_behavior(module);
    define_image_button(module);
    define_rounded_button(module);
    define_rounded_label(module);
    define_hyperlink_label(module);
    define_labeled_progress_bar(module);
    define_colored_switch(module);
    define_styled_spinner(module);
    define_custom_divider(module);
    define_rounded_button_simple(module);
    define_custom_tabbed_panel(module);
    define_avatar_picker(module);
    define_password_field(module);
}

}  // namespace quenvalor::widgets
