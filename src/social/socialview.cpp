// Quen5Code.socialview: the friends panel. `FriendsPanel` lays the player's friends and friend
// requests over the game table, sends requests and invitations, and keeps the player's presence up
// while it is open; `FriendRow` is one line of its list; the e-mail functions hand an invitation
// to the platform's mail program.

#include "bridge/files.h"
#include "bridge/log.h"
#include "platform/platform.h"
#include "services/site.h"
#include "social/panel.h"
#include "widgets/widgetry.h"

namespace quenvalor::social {

NB_MODULE(socialview, module) {
    module.attr("logger") = Import{"logging", "getLogger"}(bridge::package_log.name);
    // Loaded now, so that a panel cannot be made without the widgets it is drawn with.
    module.attr("RoundedButton") = widgets::RoundedButton.get();
    module.attr("RoundedLabel") = widgets::RoundedLabel.get();
    module.attr("bind_debounced_once") = Import{"Quen5Code.callpacer", "bind_debounced_once"}.get();
    module.attr("PLAT_FORM") = platform::name();
    // The game has refused a malformed address before it loads this module.
    module.attr("INVITE_SITE_URL") = services::site_url();
    define_friend_row(module);
    define_friends_panel(module);
    define_mail(module);
}

}  // namespace quenvalor::social
