// Each platform's side of platform.h. Android is reached through pyjnius and iOS through pyobjus;
// neither is imported anywhere else.
#pragma once

#include <optional>
#include <string>

#include "bridge/python.h"
#include "platform/platform.h"

namespace quenvalor::platform {

namespace android {
bool is_tablet();
std::optional<std::string> private_dir();
// Posts the work of the e-mail to Android's UI thread. Throws when a bridge is missing.
void send_email(const Email& email);
}  // namespace android

namespace ios {
bool is_tablet();
std::optional<std::string> user_data_dir();
void open_url(const std::string& url);
}  // namespace ios

namespace desktop {
std::optional<std::string> user_data_dir();

// The environment for a program of the desktop, without the libraries that this process may have
// been pointed at.
nb::dict clean_env_for_external_gui();

// False when this is not Linux, or when xdg-open is missing or does not start.
bool xdg_open(const std::string& url);
PageResult open_in_browser(const std::string& url);
// Hands a mailto: address to the opener, which passes it on to the mail program. False, and
// nothing logged, when it could not.
bool open_mail(const std::string& url);
}  // namespace desktop

}  // namespace quenvalor::platform
