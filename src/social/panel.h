// What the files of the friends panel share: the module's own classes, the choice of the panel's
// language, and the operations of `FriendsPanel`, which live in one file for each of its jobs.
#pragma once

#include "bridge/classes.h"
#include "bridge/kivy.h"
#include "bridge/language.h"
#include "bridge/python.h"

namespace quenvalor::social {

using bridge::Class;
using bridge::Colour;
using bridge::draw;
using bridge::Import;
using bridge::Language;
using bridge::Object;
using bridge::Text;
using bridge::to_list;
using bridge::Widget;

// Kivy's layout of a text, which measures one without a widget.
inline constexpr Import kTextLayout{"kivy.core.text", "Label"};

// The room that a row leaves above and below its two lines of text, in dp.
inline constexpr double kRowPadding = 5;
inline constexpr int kRowLines = 2;

// A class of this module, for `super` and for the classes that build on it.
constexpr Import own(const char* name) {
    return {"Quen5Code.socialview", name};
}
inline constexpr bridge::WidgetClass FriendRow{"Quen5Code.socialview", "FriendRow"};

// The panel and its rows speak Chinese only when their language is exactly "CHN".
inline Language shown_in(const Object& code) {
    return code.equal(nb::str("CHN")) ? Language::Chinese : Language::English;
}

// The reply's "message" for the info line: the fallback when the reply has none, while a null
// one empties the line.
Object message_of(const Object& reply, const char* fallback);

void define_friend_row(nb::module_& module);
void define_friends_panel(nb::module_& module);
void define_mail(nb::module_& module);

// The panel's own widgets and theme.
void apply_theme(const Widget& self);
void set_info(const Widget& self, const Object& text);

// Its list and the actions of its rows, and its closing.
void refresh_all(const Widget& self);
void accept(const Widget& self, const Object& request_id);
void decline(const Widget& self, const Object& request_id);
void cancel(const Widget& self, const Object& request_id);
void unfriend(const Widget& self, const Object& user_id);
void close_panel(const Widget& self);

// A friend request by e-mail, and the notice for an address that no player owns.
void on_send(const Widget& self);
void open_invite_popup(const Widget& self, const Object& email, const Object& language);

// An invitation to someone who has no account yet.
void refer_friends(const Widget& self, const Object& language, const Object& my_nickname);

}  // namespace quenvalor::social
