// An invitation for someone who has no account yet: a popup with the recipient, taken from the
// panel's e-mail box, and a prepared text that the player may change. Confirm hands both, with a
// fixed subject, to the platform's mail program, where the player sends the e-mail; the game
// server takes no part.

#include "bridge/callback.h"
#include "bridge/clock.h"
#include "bridge/record.h"
#include "bridge/text.h"
#include "social/panel.h"
#include "widgets/widgetry.h"

namespace quenvalor::social {
namespace {

constexpr Import kSiteUrl = own("INVITE_SITE_URL");
constexpr Import kSendEmail = own("send_email");

constexpr Text kTitle{"Refer Friends", "推荐好友"};
constexpr Text kSubject{"Invitation from {}", "来自{}的邀请"};
constexpr Text kEnterEmail{"Please enter your friend's email", "请输入好友的电子邮件"};
constexpr Text kConfirm{"Confirm", "确定"};
constexpr Text kCancel{"Cancel", "取消"};
constexpr Text kInvitation{
    "Hello! I'm playing the Quenvalor poker card game and would like to invite you to join me. "
    "\nDownload the game at: {}. \nAfter registering, you can add me as a friend. Looking forward "
    "to your joining!\n--- Your friend: {}",
    "您好！我正在玩衡岚扑克牌游戏，想邀请您一起玩。\n去这个网站下载游戏: {}/?lang=zh-hans。\n"
    "注册后可以加我为好友。期待您的加入!\n--- 您的朋友： {}"};

constexpr double kSpacing = 10;
constexpr double kInputFontFactor = 0.8;
constexpr bridge::Hint kRecipientBox{1, 0.15};
constexpr bridge::Hint kTextBox{1, 0.7};
constexpr bridge::Hint kButtonBar{0.6, 0.15};
constexpr bridge::Hint kButton{0.4, 1};
constexpr bridge::Hint kPopup{0.4, 0.5};
// Long enough that a double press starts one e-mail.
constexpr auto kConfirmPause = 0.3s;

// What Confirm reads when it is pressed: the player may have changed both boxes.
struct Draft {
    Widget recipient, text;
    std::string subject;
    [[nodiscard]] auto members() const { return std::tie(recipient, text, subject); }
};

void on_refer(const Draft& draft, const Widget& popup) {
    kSendEmail(bridge::strip(draft.recipient.text()), draft.subject,
               bridge::strip(draft.text.text()));
    popup.call("dismiss");
}

void dismiss(const Widget& popup) {
    popup.call("dismiss");
}

}  // namespace

void refer_friends(const Widget& self, const Object& language, const Object& my_nickname) {
    const std::string email = bridge::strip(self.get<Widget>("email_input").text());
    const Language shown = shown_in(language);
    const std::string nickname = bridge::to_text(my_nickname);
    const double font_sp = self.get<double>("font_sp");
    const Object font = self.get("font_name");

    const Widget recipient =
        kivy::TextInput("text"_a = email.empty() ? kEnterEmail.in(shown) : email,
                        "multiline"_a = false, "size_hint"_a = kRecipientBox,
                        "font_size"_a = font_sp * kInputFontFactor, "font_name"_a = font);
    const Widget text = kivy::TextInput(
        "text"_a = kInvitation.in(shown, bridge::to_text(kSiteUrl.get()), nickname),
        "size_hint"_a = kTextBox, "font_size"_a = font_sp * kInputFontFactor, "font_name"_a = font);
    const auto button = [&](const Text& caption) {
        return widgets::RoundedButton(
            "text"_a = caption.in(shown), "size_hint"_a = kButton, "font_size"_a = font_sp,
            "font_name"_a = font,
            "pos_hint"_a = bridge::record("center_x"_a = 0.5, "center_y"_a = 0.5));
    };
    const Widget confirm = button(kConfirm);
    const Widget cancel = button(kCancel);
    const Widget bar = kivy::BoxLayout(
        "orientation"_a = "horizontal", "size_hint"_a = kButtonBar, "spacing"_a = bridge::dp(0),
        "pos_hint"_a = bridge::record("center_x"_a = 0.5, "center_y"_a = 0.5));
    const Widget content =
        kivy::BoxLayout("orientation"_a = "vertical", "spacing"_a = bridge::dp(kSpacing));
    content.add({recipient, text, bar.add({confirm, cancel})});

    const Widget popup = kivy::Popup("title"_a = kTitle.in(shown), "title_align"_a = "center",
                                     "title_size"_a = font_sp, "title_font"_a = font,
                                     "content"_a = content, "size_hint"_a = kPopup);
    cancel.on("on_release", dismiss, popup);
    confirm.debounced(kConfirmPause, on_refer, Draft{recipient, text, kSubject.in(shown, nickname)},
                      popup);
    popup.call("open");
}

}  // namespace quenvalor::social
