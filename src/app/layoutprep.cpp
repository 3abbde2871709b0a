// What must be settled before Kivy is first imported, since it reads its environment only once.

#include <array>
#include <utility>

#include "bridge/files.h"

namespace quenvalor::app {
namespace {

using bridge::environment_variable;
using bridge::Import;
using bridge::kEnvironment;
using bridge::Object;

constexpr std::array<std::pair<const char*, const char*>, 5> kKivySettings{{
    // Otherwise Kivy takes over standard error and the root logger, and tracebacks go nowhere.
    {"KIVY_LOG_MODE", "PYTHON"},
    // The command line is not Kivy's to read, nor the home folder Kivy's to write in.
    {"KIVY_NO_ARGS", "1"},
    {"KIVY_NO_CONFIG", "1"},
    // A right click would leave a red dot, and Escape would throw the round away.
    {"KCFG_INPUT_MOUSE", "mouse,disable_multitouch"},
    {"KCFG_KIVY_EXIT_ON_ESCAPE", "0"},
}};

// Only Linux is ever found without any way to make a sound.
bool lacks_sound_device() {
    if (Import{"sys", "platform"}.get().as<std::string>() != "linux") return false;
    if (environment_variable("PULSE_SERVER")) return false;

    const std::string runtime = environment_variable("XDG_RUNTIME_DIR").value_or("/nonexistent");
    const auto exists = [](const std::string& path) {
        return Import{"os.path"}.call<bool>("exists", path);
    };
    const Object cards = Import{"glob", "glob"}("/dev/snd/pcm*p");
    return !cards.as<bool>() && !exists(runtime + "/pulse/native") &&
           !exists(runtime + "/pipewire-0");
}

void apply() {
    const Object environment = kEnvironment.get();
    for (const auto& [name, value] : kKivySettings) {
        environment[name] = value;
    }
    // Kivy takes its log level from its configuration.
    environment["KCFG_KIVY_LOG_LEVEL"] = environment_variable("KIVY_LOG_LEVEL").value_or("warning");

    // Android also calls itself Linux, and has its own way to the speaker.
    const bool is_android = environment_variable("ANDROID_PRIVATE").has_value();
    if (!is_android && lacks_sound_device()) {
        environment.call("setdefault", "SDL_AUDIODRIVER", "dummy");
    }
}

}  // namespace

NB_MODULE(layoutprep, module) {
    module.def("apply", apply);
}

}  // namespace quenvalor::app
