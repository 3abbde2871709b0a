// The form's way out to the web site: a mail to reset the password, and the pages on how to play
// and on the terms, in the player's language. The reset's outcome goes to the log; the player is
// told to look for the mail unless the request never reached the site or the site failed.

#include "app/account/login_form.h"
#include "app/shell.h"
#include "bridge/log.h"
#include "bridge/record.h"
#include "platform/platform.h"
#include "services/http.h"

namespace quenvalor::app::account {
namespace {

using bridge::Object;
using bridge::root_log;

constexpr bridge::Seconds kResetTimeout = 10s;
constexpr int kFirstServerError = 500;

constexpr Text kInvalidEmail{"Please enter a valid email", "请输入有效的电子邮件"};
constexpr Text kCheckMail{"If registered, \ncheck the email to reset your password.",
                          "如果已注册，\n请查收重置密码的邮件。"};
constexpr Text kNotRequested{"The reset could not be requested. \nPlease try again later.",
                             "无法发送重置密码的请求，\n请稍后再试。"};
constexpr Text kOpening{"Opening webpage {}", "正在打开网页 {}"};

// False when the request could not be sent, or the site failed on it.
bool request_password_reset(const std::string& url, const std::string& email,
                            const std::string& language) {
    const auto reply = services::guarded(
        [&] {
            return std::optional(services::fetch(
                "POST", url, kResetTimeout,
                bridge::record("json"_a =
                                   bridge::record("email"_a = email, "language"_a = language))));
        },
        [](const std::exception& error) -> std::optional<Object> {
            root_log.error("Error: {}", services::loggable(error));
            return std::nullopt;
        });
    if (!reply) return false;
    const int status = services::status_of(*reply);
    if (status != 200) {
        root_log.warning("Password reset failed: {} {}", status,
                         services::loggable(services::text_of(*reply)));
        return status < kFirstServerError;
    }
    services::guarded(
        [&] {
            root_log.info("Password reset email sent: {}",
                          services::loggable(services::body_of(*reply)));
        },
        [](const std::exception& error) {
            root_log.error("Error: {}", services::loggable(error));
        });
    return true;
}

void open_page(const LoginForm& form, const std::string& language, const char* page) {
    const Shell& shell = app::shell();
    const bridge::Language shown = bridge::language_of(language);
    const std::string address = shell.addresses.site_base_url + page;
    form.show(kOpening.in(shown, address));
    (void)platform::open_urls(address +
                              "?lang=" + std::string(bridge::kServerLanguageCode.in(shown)));
    form.login_popup.dismiss();
}

}  // namespace

void on_forgot(const LoginForm& form) {
    const Shell& shell = app::shell();
    const std::string email = bridge::strip(form.email_input.text());
    if (!looks_like_email(email)) {
        form.show(shell.text(kInvalidEmail));
        return;
    }
    form.show(shell.text(kCheckMail));
    if (!request_password_reset(shell.addresses.site_base_url + "/auth/password-reset/", email,
                                form.preferred_language)) {
        form.show(shell.text(kNotRequested));
    }
}

void open_how(const LoginForm& form, const std::string& language) {
    open_page(form, language, "/how");
}

void open_terms(const LoginForm& form, const std::string& language) {
    open_page(form, language, "/terms");
}

}  // namespace quenvalor::app::account
