// MarlowinApp. The start goes on beside the splash screen: the UI thread keeps the install record,
// and threads of their own ping the server and, after a second's pause, ask for the version on
// offer, load the sounds and post the table. Nothing that waits for the network holds the UI
// thread, so the window closes at once at any moment; a thread still waiting then is left to
// the end of the process.

#include "app/startup/app.h"

#include <array>
#include <utility>

#include "app/account/profile_sync.h"
#include "app/dialogs/message_popup.h"
#include "app/round/round.h"
#include "app/shell.h"
#include "app/startup/network.h"
#include "bridge/classes.h"
#include "bridge/files.h"
#include "bridge/log.h"
#include "bridge/record.h"

namespace quenvalor::app {

void define_splash_classes(nb::module_& module);

namespace {

using bridge::Import;
using bridge::Object;
using bridge::root_log;
using bridge::Text;
using bridge::Widget;

constexpr Import kMarlowinApp{"Quen5Code.quenvalor", "MarlowinApp"};
constexpr Import kSinglePlayerScreen{"Quen5Code.quenvalor", "SinglePlayerScreen"};
constexpr Import kSplashScreen{"Quen5Code.quenvalor", "SplashScreen"};
constexpr Import kGameScreen{"Quen5Code.quenvalor", "GameScreen"};
constexpr Import SoundLoader{"kivy.core.audio", "SoundLoader"};
constexpr Import kLocalvault{"Quen5Code.localvault"};
constexpr Import kSocialSync{"Quen5Code.services.socialsync"};

constexpr bridge::Seconds kSplashPause = 1s;
constexpr bridge::Seconds kPostDelay = 0.1s;
constexpr bridge::Seconds kResizeDelay = 0.1s;
// How long the end waits for a thread before it leaves without it.
constexpr bridge::Seconds kJoinPatience = 0.5s;
constexpr double kMusicVolume = 0.8;

constexpr Text kSoundDeviceTitle{"Sound Device", "声音设备"};
constexpr Text kNoSoundDevice{"No audio device found. Sound effects are disabled.",
                              "未找到音频设备。音效已禁用。"};

// In the order of loading and of stopping, after the music.
constexpr std::array<std::pair<const char*, const char*>, 9> kEffects{{
    {"sound_deal_cards", "deal"},
    {"sound_call", "call"},
    {"sound_anti_call", "anti_call"},
    {"sound_won", "won"},
    {"sound_lost", "lost"},
    {"sound_level_up", "level_up"},
    {"sound_tractor", "tractor"},
    {"sound_flush", "flush"},
    {"sound_play_card", "play_card"},
}};

Object preload_sound(const Widget&, const Object& file_path) {
    return SoundLoader.call("load", Assets::find(bridge::to_text(file_path)));
}

void load_sounds_async(const Widget& self) {
    const Shell& shell = app::shell();
    root_log.info("Start loading sounds in background thread.");
    const Object music = preload_sound(self, nb::str(shell.settings.music_file.c_str()));
    self.set("bg_music", music);
    if (!music.is_none() && shell.settings.music_on) {
        music.set("loop", true);
        music.set("volume", kMusicVolume);
        music.call("play");
    }
    for (const auto& [name, stem] : kEffects) {
        const std::string path = std::string("sound/") + stem + SOUND_FILE_EXT;
        self.set(name, preload_sound(self, nb::str(path.c_str())));
    }
}

void stop_sounds(const Widget& self) {
    std::vector<const char*> names{"bg_music"};
    for (const auto& effect : kEffects)
        names.push_back(effect.first);
    for (const char* name : names) {
        if (!self.has(name)) continue;
        const Object sound = self.get(name);
        if (sound.is_none()) continue;
        sound.call("stop");
        if (sound.has("unload")) sound.call("unload");
    }
}

void load_gui_single(const Widget& self) {
    Shell& shell = app::shell();
    const Widget screens = self.get("sm");
    if (!self.has("single_player_screen") || self.get("single_player_screen").is_none()) {
        root_log.info("load_gui_single: creating SinglePlayerScreen");
        const Widget screen = kSinglePlayerScreen("name"_a = "single_player");
        self.set("single_player_screen", screen);
        screens.add(screen);
    } else {
        root_log.info("load_gui_single: SinglePlayerScreen already exists; just switching");
    }
    screens.set("current", "single_player");
    kGameScreen.get().set("game_app", self.get("single_player_screen"));
    if (shell.machine.no_audio_driver) {
        open_warning_popup(shell.text(kSoundDeviceTitle), shell.text(kNoSoundDevice));
    }
}

// The start-up thread. Its posts call the application's methods by name, as a subclass has them.
void initialize_game_screen(const Widget& self) {
    Shell& shell = app::shell();
    if (!shell.threads.pause(kSplashPause)) return;
    if (!shell.machine.no_audio_driver) {
        bridge::post(kPostDelay, [](const Widget& app) { app.call("load_sounds_async"); }, self);
    }
    const Config& config = shell.config;
    if (is_connected(config.probe_host, config.probe_port)) {
        if (const auto offered = fetch_server_version(shell.addresses.app_version_url);
            offered && !offered->empty()) {
            if (auto notice =
                    version_message(*offered, shell.machine.app_version, shell.language())) {
                shell.notices.app_version_msg = std::move(*notice);
            }
        }
    }
    // The table shows the player whose log-in was kept, if the server still knows them.
    if (shell.session.is_connected) {
        account::check_user_info(shell, shell.token_manager, shell.api_client);
    }
    if (shell.threads.is_stopping()) return;
    bridge::post(kPostDelay, [](const Widget& app) { app.call("load_gui_single"); }, self);
}

void ping_with(const nb::dict& install_meta) {
    const Shell& shell = app::shell();
    if (is_connected(shell.config.probe_host, shell.config.probe_port)) {
        ping(shell.addresses.api_base_url, install_meta);
    }
}

Widget build(const Widget& self) {
    Shell& shell = app::shell();
    self.set("title", shell.texts.window_title);
    self.set("icon", shell.assets.icon_file);
    const Widget window = bridge::window();
    if (!shell.machine.is_mobile) window.set("size", RUNNING_WINDOW_SIZE);
    window.set("clearcolor", shell.theme().window_bg);
    window.on("on_request_close", self.get("on_request_close"));

    const Widget screens = Import{"kivy.uix.screenmanager", "ScreenManager"}(
        "transition"_a = Import{"kivy.uix.screenmanager", "SlideTransition"}("direction"_a = "up"));
    const Widget splash = kSplashScreen("name"_a = "splash");
    self.set("sm", screens);
    self.set("splash_screen", splash);
    screens.add(splash);
    screens.set("current", "splash");
    shell.threads.spawn("start-up", initialize_game_screen, self);
    return screens;
}

void on_start(const Widget& self) {
    Shell& shell = app::shell();
    const nb::dict install_meta = load_or_create_install_meta(
        kLocalvault.call("meta_data_path"), shell.machine.app_version, shell.machine.platform);
    self.set("install_meta", install_meta);
    shell.session.install_id = bridge::field<std::string>(install_meta, "install_id").value_or("");
    shell.threads.spawn("ping", ping_with, install_meta);
}

bool on_request_close(const Widget&) {
    return false;
}

// Kivy may end the application twice, by the window and by the loop.
void on_stop(const Widget& self) {
    if (shell().threads.is_stopping()) return;
    shell().threads.request_stop();
    stop_rounds();
    stop_sounds(self);
    root_log.info("==== Bye! See you next time! ====");
}

// The friends' heartbeats run on threads of their client's module, which is loaded only once the
// friends panel opens.
bool join_heartbeats(bridge::Seconds patience) {
    const Object modules = Import{"sys", "modules"}.get();
    if (!modules.call<bool>("__contains__", kSocialSync.module)) return true;
    return kSocialSync.call<bool>("_join_heartbeats", patience.count());
}

void redraw_table() {
    shell().table.update_ui();
}

}  // namespace

void on_window_resize() {
    Shell& shell = app::shell();
    shell.metrics = TableMetrics::for_window(shell.sizes, bridge::window().size());
    bridge::post(kResizeDelay, redraw_table);
}

void define_app_classes(nb::module_& module) {
    define_splash_classes(module);
    bridge::Class(module, "MarlowinApp", {kivy::App})
        .method("build", build)
        .method("preload_sound", preload_sound, "file_path"_a)
        .method("load_sounds_async", load_sounds_async)
        .method("stop_sounds", stop_sounds)
        .method("initialize_game_screen", initialize_game_screen)
        .method("load_gui_single", load_gui_single)
        .method("on_start", on_start)
        .slot("on_request_close", on_request_close)
        .method("on_stop", on_stop)
        .define();
}

void main() {
    root_log.info("==== Starting Marlowin... ====");
    kMarlowinApp().call("run");
    root_log.info("==== Marlowin has exited. ====");
    // A thread inside C++ would abort the interpreter's end.
    const bool have_rounds_ended = end_rounds(kJoinPatience);
    const bool have_beats_ended = join_heartbeats(kJoinPatience);
    if (!shell().threads.join(kJoinPatience) || !have_rounds_ended || !have_beats_ended) {
        bridge::exit_at_once(0);
    }
}

}  // namespace quenvalor::app
