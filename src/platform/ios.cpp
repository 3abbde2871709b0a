#include "bridge/kivy.h"
#include "bridge/text.h"
#include "platform/systems.h"

namespace quenvalor::platform::ios {
namespace {

using bridge::Object;

constexpr bridge::Import autoclass{"pyobjus", "autoclass"};
// Turns a text into an Objective-C string.
constexpr bridge::Import ns_string{"pyobjus", "NSString"};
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
    const Object nsurl_class = autoclass("NSURL");
    const Object application_class = autoclass("UIApplication");
    const Object dictionary_class = autoclass("NSDictionary");
    const Object nsurl = nsurl_class.call("URLWithString_", ns_string(url));
    const Object application = application_class.call("sharedApplication");
    const Object options = dictionary_class.call("dictionary");
    application.call("openURL_options_completionHandler_", nsurl, options, nb::none());
}

}  // namespace quenvalor::platform::ios
