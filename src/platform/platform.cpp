/*
 * Maps Kivy's platform name to a system and uses it to choose the device type, the data folder and
 * the way to open a page. The system is worked out anew on each call and not stored here. Where a
 * platform names no folder of its own, the path is built from HOME.
 */
#include "platform/platform.h"

#include "bridge/files.h"
#include "bridge/log.h"
#include "platform/systems.h"

namespace quenvalor::platform {

using bridge::Path;

std::string name() {
    return bridge::Import{"kivy.utils", "platform"}.get().as<std::string>();
}

System system() {
    return system_of(name());
}

System system_of(std::string_view platform_name) {
    if (platform_name == "android") return System::Android;
    return platform_name == "ios" ? System::Ios : System::Desktop;
}

DeviceType device_type() {
    if (system() == System::Desktop) return DeviceType::Desktop;
    // Desktop has returned by now, so whatever is not Android here is iOS, and only that
    // platform's bridge is called.
    const bool is_tablet = system() == System::Android ? android::is_tablet() : ios::is_tablet();
    return is_tablet ? DeviceType::Tablet : DeviceType::Phone;
}

bridge::Object user_base_dir() {
    // Without HOME the fallback paths start at ".", the current working directory.
    const std::string home = bridge::environment_variable("HOME").value_or(".");
    const std::string hidden_name = std::string(".") + APP_NAME;
    if (system() == System::Android)
        return Path(android::private_dir().value_or(home), hidden_name);
    if (system() == System::Ios) {
        const auto folder = ios::user_data_dir();
        return folder ? Path(*folder) : Path(home, "Library", "Application Support", APP_NAME);
    }
    const auto folder = desktop::user_data_dir();
    return folder ? Path(*folder) : Path(home, hidden_name);
}

PageResult open_urls(const std::string& web_url) {
    bridge::root_log.info("Opening webpage: {}", web_url);
    if (system() == System::Ios) {
        try {
            ios::open_url(web_url);
            return PageResult::HandedOver;
        } catch (const nb::python_error& error) {
            nb::print(bridge::fill("iOS open_url failed: {}", error).c_str());
            return PageResult::RefusedByIos;
        }
    }
    // Android comes this way too: its name is not "linux", so xdg_open returns false and the
    // webbrowser module gets the address.
    return desktop::xdg_open(web_url) ? PageResult::HandedOver : desktop::open_in_browser(web_url);
}

}  // namespace quenvalor::platform
