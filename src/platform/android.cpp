#include "bridge/files.h"
#include "platform/systems.h"

namespace quenvalor::platform::android {
namespace {

using bridge::Object;

constexpr bridge::Import autoclass{"jnius", "autoclass"};
constexpr int kSmallestTabletWidthDp = 500;

Object activity() {
    return autoclass("org.kivy.android.PythonActivity").get("mActivity");
}

}  // namespace

bool is_tablet() {
    const Object configuration = activity().call("getResources").call("getConfiguration");
    return configuration.get<int>("smallestScreenWidthDp") >= kSmallestTabletWidthDp;
}

std::optional<std::string> private_dir() {
    const auto folder = bridge::environment_variable("ANDROID_PRIVATE");
    return folder == "" ? std::nullopt : folder;
}

}  // namespace quenvalor::platform::android
