// The log-in form and the log-out question. A log-in or a registration shows its waiting text
// first and goes to the server a tenth of a second later, once the text is on the screen; the
// reply is shown in the form, and one with tokens logs the player in, brings the account's
// settings, records and game parameters in and closes the form. A log-out sends the progress and
// the settings up one last time before it forgets them and the tokens.

#include "app/account/login_popup.h"

#include "app/account/login_form.h"
#include "app/account/profile_sync.h"
#include "app/account/session.h"
#include "app/shell.h"
#include "bridge/log.h"
#include "bridge/record.h"
#include "bridge/text.h"
#include "services/http.h"
#include "services/serverlink.h"
#include "widgets/widgetry.h"

namespace quenvalor::app::account {
namespace {

using bridge::Import;
using bridge::Object;
using bridge::root_log;

constexpr bridge::Seconds kServerDelay = 0.1s;
constexpr std::size_t kShortestPassword = 6;

constexpr Text kLogoutTitle{"Log out", "登出游戏"};
constexpr Text kLogoutQuestion{
    "You are logged in. Do you want to log out? \nYou will lose access to data on the server.",
    "你已经登录，你现在要登出游戏吗？\n登出后将无法访问服务器数据。"};
constexpr Text kYes{"Yes", "是"};
constexpr Text kNo{"No", "否"};
constexpr Text kLoggedOut{"Logged out.", "已登出游戏。"};
constexpr Text kLoggedOutRefused{"Logged out. Your account did not take the latest changes.",
                                 "已登出游戏。账户未保存最新的更改。"};
constexpr Text kLoggedOutUnanswered{"Logged out. Your account may lack the latest changes.",
                                    "已登出游戏。最新的更改可能未送达账户。"};

constexpr Text kFormTitle{"Login/Register to save game data", "登录/注册 保存游戏数据"};
constexpr Text kRegisterFirst{"If not a member yet, please register first.",
                              "如果还不是会员，请先注册。"};
constexpr Text kLogin{"Login", "登录"};
constexpr Text kRegister{"Register", "注册"};
constexpr Text kForgot{"Forgot/Change password", "忘记/修改密码"};
constexpr Text kHow{"How to play", "游戏规则"};
constexpr Text kTerms{"Terms and conditions", "阅读游戏条款"};
constexpr Text kClose{"Close", "关闭"};
// The form's two rows reach its edges.
constexpr Gaps kFormGaps{.spacing = 1, .padding = 0};

constexpr Text kInvalidEmail{"Please enter a valid email address", "请输入有效的电子邮件地址"};
constexpr Text kShortPassword{"Password should be at least 6 characters", "密码至少需要6个字符"};
constexpr Text kLoggingIn{"Logging in, please wait...", "登录中，请稍候..."};
constexpr Text kRegistering{"Registering, please wait...", "注册中，请稍候..."};
constexpr Text kRegistered{
    "Registration successful, an activation link has been sent to your email.",
    "注册成功, 激活链接已发送到您的电子邮件。"};

constexpr const char* kDefaultNickname = "Player";

// What the form shows of a log-in's or a registration's reply, each of the server's texts on one
// line and cut to what the form's line can lay out.
struct Reply {
    std::string message;
    Object errors;  // Falsy when there are none.
    std::string access_token, refresh_token;

    [[nodiscard]] bool has_errors() const { return errors.as<bool>(); }
    [[nodiscard]] bool logs_in() const { return !access_token.empty() && !refresh_token.empty(); }
};

Reply read_reply(const Object& resp) {
    const int status = services::status_of(resp);
    const Object body = services::guarded([&] { return resp.call("json"); },
                                          [](const std::exception&) { return Object(nb::dict()); });
    Reply reply{.errors = bridge::field(body, "errors").value_or(nb::str(""))};
    if (const auto message = bridge::field(body, "message")) {
        reply.message = bridge::shown(*message, bridge::kLineLength);
    } else if (status != 200 && status != 201) {
        reply.message = "Error " + std::to_string(status);
    }
    reply.access_token = bridge::field<std::string>(body, "access_token").value_or("");
    reply.refresh_token = bridge::field<std::string>(body, "refresh_token").value_or("");
    return reply;
}

std::string text_of_errors(const Object& errors) {
    const Object text = nb::isinstance<nb::dict>(errors) ? Import{"json", "dumps"}(errors) : errors;
    return bridge::shown(text, bridge::kLineLength);
}

// The first complaint about the address, then the first about the password.
std::string field_complaints(const Object& errors) {
    if (!nb::isinstance<nb::dict>(errors)) return bridge::shown(errors, bridge::kLineLength);
    std::string complaints;
    for (const char* key : {"email", "password"}) {
        const Object given = bridge::field(errors, key).value_or(nb::none());
        if (!given.as<bool>()) continue;
        const Object complaint =
            nb::isinstance<nb::list>(given) ? Object(given[nb::int_(0)]) : given;
        complaints += bridge::shown(complaint, bridge::kLineLength);
    }
    return bridge::shown(complaints, bridge::kLineLength);
}

Object install_id() {
    const std::string& id = shell().session.install_id;
    return id.empty() ? Object(nb::none()) : Object(nb::str(id.c_str()));
}

void set_table_text(const char* widget, const std::string& text) {
    if (const auto table = shell().table.root()) table->get(widget).set("text", text);
}

// The OK of a message box that waited for a log-in, such as the reminder's, may be pressed now.
void release_waiting_message() {
    const Object newest_ok = Import{"Quen5Code.quenvalor"}.get().get("warning_popup_OK");
    if (newest_ok.as<bool>()) newest_ok.set("disabled", false);
}

// The form's fields, or nothing after showing what is wrong with them.
std::optional<std::pair<std::string, std::string>> checked_form(const LoginForm& form) {
    const Shell& shell = app::shell();
    std::string email = bridge::strip(form.email_input.text());
    std::string password = bridge::strip(form.pass_input.text());
    if (!looks_like_email(email)) {
        form.show(shell.text(kInvalidEmail));
        return std::nullopt;
    }
    if (bridge::length(password) < kShortestPassword) {
        form.show(shell.text(kShortPassword));
        return std::nullopt;
    }
    return std::pair{std::move(email), std::move(password)};
}

// What the table says of a log-out whose last pushes were not all taken: the weaker word of the
// two, as a push without an answer may have reached the account.
const Text& logged_out_text(std::initializer_list<std::optional<services::Word>> pushes) {
    const auto any = [&](services::Word word) {
        return std::ranges::find(pushes, word) != pushes.end();
    };
    if (any(services::Word::NoAnswer)) return kLoggedOutUnanswered;
    if (any(services::Word::Refused)) return kLoggedOutRefused;
    return kLoggedOut;
}

void start_login(const LoginForm& form, const std::string& email, const std::string& password) {
    // All that this press sends shares one time-out.
    const services::ActionScope action;
    Shell& shell = app::shell();
    const Reply reply = read_reply(shell.api_client.call("login", email, password,
                                                         "language"_a = form.preferred_language,
                                                         "install_id"_a = install_id()));
    form.show(reply.has_errors()
                  ? bridge::shown(reply.message + text_of_errors(reply.errors), bridge::kLineLength)
                  : reply.message);
    if (!reply.logs_in()) return;

    shell.token_manager.call("save_tokens", reply.access_token, reply.refresh_token);
    // Until a profile of this account arrives, the records and the settings are someone else's.
    begin_login(shell);
    show_logged_in(shell);
    const ProfileAsk ask = ask_profile(shell);
    if (const auto profile = profile_of(shell.api_client.call("get_data_profile"))) {
        update_local_params(shell, *profile, ask);
        update_local_records(shell, *profile);
        shell.table.update_player_local_display(0);
    } else {
        root_log.warning("Failed to load user profile");
    }
    check_user_info(shell, shell.token_manager, shell.api_client);
    set_table_text("message_label", shell.notices.exp_award_msg);
    set_game_parameters(shell, shell.api_client);
    shell.table.enable_button(game::Button::History, true);
    root_log.info("Logged in successfully.");
    release_waiting_message();
    form.login_popup.dismiss();
}

void on_login(const LoginForm& form) {
    const auto fields = checked_form(form);
    if (!fields) return;
    form.show(shell().text(kLoggingIn));
    bridge::post(kServerDelay, start_login, form, fields->first, fields->second);
}

void start_register(const LoginForm& form, const std::string& email, const std::string& password,
                    const bridge::KeptText& nickname) {
    // All that this press sends shares one time-out.
    const services::ActionScope action;
    Shell& shell = app::shell();
    const Reply reply = read_reply(shell.api_client.call(
        "register", email, password, "nickname"_a = nickname.whole(),
        "language"_a = form.preferred_language, "install_id"_a = install_id()));
    if (reply.has_errors()) {
        form.show(field_complaints(reply.errors));
        root_log.warning("{}", services::loggable(form.msg_label.text()));
    } else {
        form.show(reply.message);
    }
    if (!reply.logs_in()) return;

    shell.token_manager.call("save_tokens", reply.access_token, reply.refresh_token);
    begin_login(shell);
    show_logged_in(shell);
    // A new account has nothing of its own yet, so the progress and the settings made here are
    // what it starts with.
    shell.session.records_from_account = true;
    shell.session.settings_for_account = kEveryAccountSetting;
    shell.settings.nickname = nickname;
    set_table_text("player0_nickname_label", shell.settings.shown_nickname());
    (void)services::update_profile_settings(
        shell.api_client, nb::none(), nb::str(shell.settings.avatar_files[0].c_str()),
        nickname.whole(), nb::str(today().c_str()), nb::int_(0));
    set_table_text("message_label", shell.text(kRegistered));
    set_game_parameters(shell, shell.api_client);
    root_log.info("Registered and logged in successfully.");
    release_waiting_message();
    form.login_popup.dismiss();
}

void on_register(const LoginForm& form) {
    const auto fields = checked_form(form);
    if (!fields) return;
    const auto& [email, password] = *fields;
    bridge::KeptText nickname = shell().settings.nickname;
    if (nickname.empty() || nickname == bridge::KeptText(kDefaultNickname))
        nickname = bridge::KeptText(email.substr(0, email.find('@')));
    form.show(shell().text(kRegistering));
    bridge::post(kServerDelay, start_register, form, email, password, nickname);
}

void on_logout(const Popup& logout_popup, const std::string& preferred_language) {
    // All that this press sends shares one time-out.
    const services::ActionScope action;
    Shell& shell = app::shell();
    shell.session.is_logged_in = false;
    std::optional<services::Word> progress;
    if (shell.session.records_from_account) {
        progress =
            services::update_game_progress(shell.api_client, to_record(shell.player_records)).word;
    }
    const std::optional<services::Word> settings = push_settings(shell, preferred_language);
    log_out_locally(shell);
    shell.api_client.call("logout");
    root_log.info("Logged out.");
    logout_popup.dismiss();
    set_table_text("message_label", shell.text(logged_out_text({progress, settings})));
}

void open_logout_question(const Ui& ui, const std::string& preferred_language) {
    Popup popup = ui.popup(kLogoutTitle, {0.4, 0.4});
    popup.content(ui.column({
        ui.label(kLogoutQuestion, {1, 0.5}),
        ui.row({0.6, 0.5}, {.spacing = 1, .padding = 1},
               {ui.button(kYes, {0.4, 1}).debounced(0.5s, on_logout, popup, preferred_language),
                ui.button(kNo, {0.4, 1}).closes(popup, 0s)}),
    }));
    popup.open();
}

void open_form(const Shell& shell, const Ui& ui, const std::string& preferred_language) {
    const double font = shell.metrics.font_size;
    const std::string language = shell.settings.language;
    const LoginForm form{
        .email_input = kivy::TextInput("text"_a = "email", "font_size"_a = font * 0.9,
                                       "size_hint"_a = Hint{0.45, 1}, "multiline"_a = false),
        .pass_input =
            widgets::PasswordField("size_hint"_a = Hint{0.45, 1}, "font_size"_a = font * 0.9),
        .msg_label = ui.line(kRegisterFirst, {0.8, 0.12}),
        .login_popup = ui.popup(kFormTitle, {0.5, 0.9}),
        .preferred_language = preferred_language,
    };
    const Widget separator = widgets::CustomDivider(
        "size_hint_y"_a = nb::none(), "height"_a = bridge::dp(2 * shell.metrics.scale));
    form.login_popup.content(ui.column({
        ui.row({1, 0.1}, kFormGaps, {form.email_input, form.pass_input}),
        form.msg_label,
        ui.row({0.5, 0.15}, kFormGaps,
               {ui.button(kLogin, {0.5, 1}).debounced(5s, on_login, form),
                ui.button(kRegister, {0.5, 1}).debounced(5s, on_register, form)}),
        ui.button(kForgot, {0.5, 0.15}).debounced(2s, on_forgot, form),
        separator,
        ui.button(kHow, {0.4, 0.15}).debounced(3s, open_how, form, language),
        ui.button(kTerms, {0.5, 0.15}).debounced(3s, open_terms, form, language),
        ui.button(kClose, {0.3, 0.15}).closes(form.login_popup, 0s),
    }));
    form.login_popup.open();
}

}  // namespace

bool looks_like_email(const std::string& email) {
    const std::size_t at = email.rfind('@');
    return at != std::string::npos && email.find('.', at + 1) != std::string::npos;
}

void open_login_popup(Shell& shell) {
    const Ui ui(shell);
    const std::string preferred_language(bridge::kServerLanguageCode.in(shell.language()));
    if (shell.session.is_logged_in) {
        open_logout_question(ui, preferred_language);
    } else {
        open_form(shell, ui, preferred_language);
    }
}

}  // namespace quenvalor::app::account
