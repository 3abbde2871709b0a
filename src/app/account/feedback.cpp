// The dashboard's Feedback: the dashboard gives way to a form with a subject and a message, both
// filled in already; Confirm sends them with the version and the platform, and the table's message
// line tells how it went.

#include "app/account/dashboard.h"
#include "app/shell.h"
#include "bridge/record.h"
#include "bridge/text.h"

namespace quenvalor::app::account {
namespace {

using bridge::Language;

constexpr Text kTitle{"Send Feedback", "反馈意见"};
// Filled with the nickname that the dashboard greeted the player by.
constexpr Text kSubject{"Feedback from {}", "来自{}的反馈"};
// Ends in a line break, so that what the player adds begins on a line of its own.
constexpr Text kMessage{"Hello! I have some feedback regarding the Quenvalor poker card game.\n",
                        "您好！我对衡岚扑克牌游戏有一些反馈意见。\n"};
constexpr Text kConfirm{"Confirm", "确定"};
constexpr Text kCancel{"Cancel", "取消"};
constexpr Text kEmpty{"Subject and message cannot be empty.", "主题和内容不能为空。"};

// What on_send needs once send_feedback has returned: the two fields to read, the popup to close
// and the language to complain in.
struct FeedbackForm {
    Widget subject_input;
    Widget message_input;
    Popup feedback_popup;
    Language language;

    // Names each of the fields, so a field added to the struct belongs here too.
    [[nodiscard]] auto members() const {
        return std::tie(subject_input, message_input, feedback_popup, language);
    }
};

void on_send(const FeedbackForm& form) {
    const Shell& shell = app::shell();
    // Stripping makes a field of nothing but spaces count as empty. It also trims the prepared
    // subject: "Feedback from Player " goes out without its last space.
    const std::string subject = bridge::strip(form.subject_input.text());
    const std::string message = bridge::strip(form.message_input.text());
    // Returns with the popup still open, so what was typed in the other field is kept.
    if (subject.empty() || message.empty()) {
        shell.table.show_text(kEmpty.in(form.language));
        return;
    }
    // The language sent is the application's current one as a server code, whereas the form's own
    // texts follow the dashboard's language.
    const nb::dict resp = shell.api_client.call<nb::dict>(
        "send_feedback",
        "language"_a = std::string(bridge::kServerLanguageCode.in(shell.language())),
        "subject"_a = subject, "message"_a = message, "app_ver"_a = shell.machine.app_version,
        "platform"_a = shell.machine.platform);
    // The server's word, of any length, goes to the table's message line.
    const std::string sent = bridge::shown_field(resp, "message", bridge::kLineLength).value_or("");
    // The server's message wins over its error; with neither, the line is cleared.
    shell.table.show_text(
        sent.empty() ? bridge::shown_field(resp, "error", bridge::kLineLength).value_or("") : sent);
    form.feedback_popup.dismiss();
}

}  // namespace

void send_feedback(const Dashboard& dashboard) {
    // This closes the popup alone; the dashboard's language and nickname are still read below.
    dashboard.dashboard_popup.dismiss();
    const Shell& shell = app::shell();
    const Ui ui(shell, Look::Kivy);
    const Language language = dashboard.shown();
    // Four fifths of the usual size: 20 becomes 16.
    const double font = shell.metrics.font_size * 0.8;
    const FeedbackForm form{
        .subject_input = kivy::TextInput("text"_a = kSubject.in(language, dashboard.nick_name),
                                         "multiline"_a = false, "size_hint"_a = Hint{1, 0.2},
                                         "font_size"_a = font),
        .message_input = kivy::TextInput("text"_a = kMessage.in(language), "multiline"_a = true,
                                         "size_hint"_a = Hint{1, 0.6}, "font_size"_a = font),
        .feedback_popup = ui.popup(kTitle.in(language), {0.4, 0.5}),
        .language = language,
    };
    // The heights 0.2, 0.6 and 0.2 add up to the whole form. Confirm is given a copy of the form's
    // handles or the form itself, so the form has to be complete before this point.
    form.feedback_popup.content(ui.column({
        form.subject_input,
        form.message_input,
        ui.row({0.6, 0.2}, {.spacing = 1, .padding = 0},
               {ui.button(kConfirm.in(language), {0.4, 1}).debounced(2s, on_send, form),
                ui.button(kCancel.in(language), {0.4, 1}).closes(form.feedback_popup, 0s)}),
    }));
    form.feedback_popup.open();
}

}  // namespace quenvalor::app::account
