// The avatars on screen: the seats' pictures and the dashboard's. An avatar is the name of one of
// the game's pictures, or the web address of one that the server keeps. A picture at a web address
// is fetched like every other request, through `services::fetch`, and never handed to Kivy's
// loader, which would read whatever the address gives, for as long as it takes.
#pragma once

#include <string>
#include <string_view>

#include "bridge/kivy.h"

namespace quenvalor::app {

// Whether an avatar is a web address: one that begins with "http://" or "https://".
bool is_web_address(std::string_view avatar);

// Shows an avatar in an image widget. A web address is fetched on a thread of its own, with the
// request's time-out, at most `kPictureLimit` bytes and no token; its picture is checked and
// shrunk before it is shown, and until then, or when anything fails, the widget shows the
// player's default picture. A picture that comes after the widget was given another avatar is
// dropped.
void show_avatar_in(const bridge::Widget& image, const std::string& avatar);

}  // namespace quenvalor::app
