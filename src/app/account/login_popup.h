// The account popup of the table's Log In button. A player who is logged out gets the form: e-mail
// and password, Login and Register, the password reset and the pages on how to play and on the
// terms. A player who is logged in is asked whether to log out.
#pragma once

namespace quenvalor::app {
class Shell;
}

namespace quenvalor::app::account {

void open_login_popup(Shell& shell);

}  // namespace quenvalor::app::account
