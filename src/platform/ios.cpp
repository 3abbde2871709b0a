#include "bridge/kivy.h"
#include "bridge/text.h"
#include "platform/systems.h"

namespace quenvalor::platform::ios {
namespace {

using bridge::Object;

constexpr bridge::Import autoclass{"pyobjus", "autoclass"};
constexpr int kTabletIdiom = 1;

}  // namespace

bool is_tablet() {
    const Object device = autoclass("UIDevice").call("currentDevice");
    // The bridge shows an Objective-C property sometimes as a value and sometimes as a method.
    nb::object idiom = nb::getattr(device, "userInterfaceIdiom", nb::none());
    if (nb::isinstance<nb::callable>(idiom)) idiom = idiom();
    return idiom.equal(nb::int_(kTabletIdiom));
}

std::optional<std::string> user_data_dir() {
    try {
        const Object app = kivy::App.call("get_running_app");
        if (app.get<bool>("user_data_dir")) return bridge::to_text(app.get("user_data_dir"));
    } catch (const nb::python_error&) {
        return std::nullopt;  // Among other things, no application is running yet.
    }
    return std::nullopt;
}

void open_url(const std::string& url) {
    const Object nsurl = autoclass("NSURL").call("URLWithString_", url);
    const Object application = autoclass("UIApplication").call("sharedApplication");
    const Object options = autoclass("NSDictionary").call("dictionary");
    application.call("openURL_options_completionHandler_", nsurl, options, nb::none());
}

}  // namespace quenvalor::platform::ios
