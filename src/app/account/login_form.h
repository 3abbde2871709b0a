// What the handlers of one log-in form share: its fields, its message line, the popup and the
// language that the server is told, fixed when the form opened.
#pragma once

#include <string>
#include <tuple>

#include "app/dialogs/ui.h"

namespace quenvalor::app::account {

struct LoginForm {
    Widget email_input;
    Widget pass_input;
    Widget msg_label;
    Popup login_popup;
    std::string preferred_language;

    [[nodiscard]] auto members() const {
        return std::tie(email_input, pass_input, msg_label, login_popup, preferred_language);
    }
    void show(const std::string& text) const { msg_label.set("text", text); }
};

// An address with an "@" whose last part holds a dot; nothing more is asked of it.
bool looks_like_email(const std::string& email);

void on_forgot(const LoginForm& form);
void open_how(const LoginForm& form, const std::string& language);
void open_terms(const LoginForm& form, const std::string& language);

}  // namespace quenvalor::app::account
