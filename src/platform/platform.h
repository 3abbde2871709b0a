// What differs between desktops, Android and iOS. Each operation asks Kivy for the platform's name
// and goes to that platform's own file.
#pragma once

#include <string>
#include <string_view>

#include "bridge/python.h"

namespace quenvalor::platform {

inline constexpr const char* APP_NAME = "quenvalor";
inline constexpr const char* APP_AUTHOR = "Quen5";

enum class System { Desktop, Android, Ios };
enum class DeviceType { Desktop, Phone, Tablet };
enum class PageResult { HandedOver, RefusedByIos, InBrowser, NoBrowser, BrowserFailed };

// Kivy's name for the platform: "linux", "win", "macosx", "android" or "ios".
std::string name();
System system();
// The system that such a name stands for; every name but Android's and iOS's is a desktop's.
System system_of(std::string_view platform_name);

DeviceType device_type();

// The `pathlib.Path` of the folder for this user's files. Nothing is created.
bridge::Object user_base_dir();

// Shows a web page outside the game, without waiting for it. A failure is logged, not thrown.
PageResult open_urls(const std::string& web_url);

// A prepared e-mail. The game sends no mail itself: the player reviews and sends it in the
// platform's own mail program.
struct Email {
    std::string to, subject, body;
};

// Opens that system's mail program with the e-mail filled in, without waiting for it. True when
// the e-mail was handed over; on Android that is to Android's UI thread, before any mail program
// is looked for. A failure is reported, never thrown: on Android in the log, on iOS on standard
// error, and on a desktop only by the result.
bool send_email(System system, const Email& email);

}  // namespace quenvalor::platform
