// What differs between desktops, Android and iOS. Each operation asks Kivy for the platform's name
// and goes to that platform's own file.
#pragma once

#include <string>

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

DeviceType device_type();

// The `pathlib.Path` of the folder for this user's files. Nothing is created.
bridge::Object user_base_dir();

// Shows a web page outside the game, without waiting for it. A failure is logged, not thrown.
PageResult open_urls(const std::string& web_url);

}  // namespace quenvalor::platform
