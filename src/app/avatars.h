// The avatars on screen: the seats' pictures and the dashboard's. An avatar is the name of one of
// the game's pictures, or the web address of one that the server keeps. A picture at a web address
// is fetched like every other request, through `services::fetch`, and never handed to Kivy's
// loader, which would read whatever the address gives, for as long as it takes. It is decoded as
// every picture from outside the game is (`bridge/pictures.h`).
#pragma once

#include <string>
#include <string_view>

#include "bridge/kivy.h"

namespace quenvalor::app {

// Whether an avatar is a web address: one that begins with "http://" or "https://".
bool is_web_address(std::string_view avatar);

// Shows an avatar in an image widget. A web address is fetched once a run, over https or from the
// game's own site alone, on a thread that fetches one address after the other, with the request's
// time-out, at most `kPictureLimit` bytes and no token. Its picture is opened only as PNG, JPEG,
// GIF or WebP, checked and shrunk before it is shown, and kept for every later showing; until it
// comes, or when anything fails, the widget shows the player's default picture, and the failure is
// logged once. A picture that comes after the widget was given another avatar is not shown in it.
void show_avatar_in(const bridge::Widget& image, const std::string& avatar);

// Shows a picture that the game has decoded itself, the player's own file say, as the picture of
// `avatar`, the copy on the server that the upload made of it: a later showing of that avatar in
// the widget leaves it up. Any other avatar, and any when `avatar` is empty, replaces it.
void show_decoded_in(const bridge::Widget& image, const bridge::Object& texture,
                     const std::string& avatar);

}  // namespace quenvalor::app
