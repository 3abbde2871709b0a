// A friend request to the address in the panel's e-mail box. The server tells whether a player
// owns the address: then the request is filed and the list shows it, else a notice tells the
// player to invite that person first. The typed address stays in the box for that invitation.

#include "bridge/record.h"
#include "bridge/text.h"
#include "services/http.h"
#include "social/panel.h"
#include "widgets/widgetry.h"

namespace quenvalor::social {
namespace {

constexpr Text kEnterEmail{"Please enter your friend's email.", "请输入好友的电子邮件。"};
constexpr Text kRequestSent{"Request sent to {}", "已发送请求给 {}"};
constexpr Text kNotFound{"User {} not found", "没有找到用户 {}"};
constexpr const char* kRequestFailed = "Failed to send request";

constexpr Text kNoticeTitle{"Invite Friend", "邀请好友"};
constexpr Text kNotRegistered{"User {} has not registered yet.\nPlease send invitation first.",
                              "用户 {} 还没有注册。\n请先邀请他加入游戏。"};
constexpr Text kOk{"OK", "确定"};

constexpr double kNoticeSpacing = 6;
constexpr bridge::Hint kNoticeLabel{1, 0.15};
constexpr bridge::Hint kNoticeButton{0.4, 0.1};
constexpr bridge::Hint kNotice{0.4, 0.4};

void dismiss(const Widget& popup) {
    popup.call("dismiss");
}

// A long address wraps onto a line of its own rather than run past the popup's edges.
void wrap(const Widget& label, double width) {
    label.set("text_size", nb::make_tuple(width, nb::none()));
}

}  // namespace

void on_send(const Widget& self) {
    const std::string email = bridge::strip(self.get<Widget>("email_input").text());
    const Language shown = shown_in(self.get("language"));
    if (email.empty()) {
        set_info(self, nb::str(kEnterEmail.in(shown).c_str()));
        return;
    }
    // All that this press sends shares one time-out, the refresh after it included.
    const services::ActionScope action;
    const auto [ok, reply] = nb::cast<std::tuple<Object, Object>>(
        self.get("service").call("send_friend_request", email));
    if (!ok.as<bool>()) {
        set_info(self, message_of(reply, kRequestFailed));
        return;
    }
    const auto exists = bridge::field(reply, "exists");
    if (!exists || !exists->as<bool>()) {
        set_info(self, nb::str(kNotFound.in(shown, email).c_str()));
        self.call("open_invite_popup", email, "language"_a = self.get("language"));
        return;
    }
    self.call("refresh_all");
    // After the refresh, which writes its own text, so that the player sees what was done.
    set_info(self, nb::str(kRequestSent.in(shown, email).c_str()));
}

void open_invite_popup(const Widget& self, const Object& email, const Object& language) {
    const Language shown = shown_in(language);
    const Object font_sp = self.get("font_sp");
    const Object font = self.get("font_name");
    const Widget content =
        kivy::BoxLayout("orientation"_a = "vertical", "spacing"_a = bridge::dp(kNoticeSpacing));
    const Widget message = widgets::RoundedLabel(
        "text"_a = kNotRegistered.in(shown, bridge::to_text(email)), "font_size"_a = font_sp,
        "font_name"_a = font, "size_hint"_a = kNoticeLabel, "shorten"_a = false);
    content.add(message.on("width", wrap));
    const Widget ok = widgets::RoundedButton(
        "text"_a = kOk.in(shown), "size_hint"_a = kNoticeButton, "font_size"_a = font_sp,
        "font_name"_a = font,
        "pos_hint"_a = bridge::record("center_x"_a = 0.5, "center_y"_a = 0.5));
    content.add(ok);
    const Widget popup = kivy::Popup("title"_a = kNoticeTitle.in(shown), "title_align"_a = "center",
                                     "title_size"_a = font_sp, "title_font"_a = font,
                                     "content"_a = content, "size_hint"_a = kNotice);
    ok.on("on_release", dismiss, popup);
    popup.call("open");
}

}  // namespace quenvalor::social
