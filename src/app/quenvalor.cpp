// Quen5Code.quenvalor: the application. Importing it configures the whole process, in this order:
// the settings of the environment, Kivy's environment, the log file, the version, the font, the
// machine and its sizes, the player's settings, the server's addresses, a probe of the network,
// the service objects, the texts of the language, the window and the classes. Running `main`
// then shows the splash screen and the table.

#include <string>

#include "app/account/module.h"
#include "app/dialogs/message_popup.h"
#include "app/dialogs/module.h"
#include "app/round/round.h"
#include "app/shell.h"
#include "app/startup/app.h"
#include "app/startup/network.h"
#include "app/table/screen.h"
#include "app/table/switches.h"
#include "bridge/files.h"
#include "bridge/log.h"
#include "bridge/record.h"
#include "cardrules/casters.h"
#include "platform/systems.h"

namespace quenvalor::app {
namespace {

using bridge::environment_variable;
using bridge::Import;
using bridge::kEnvironment;
using bridge::Object;
using bridge::root_log;

constexpr const char* kFirstLogLine = "--- Starting the game GUI ---\n";

// Has to run before anything imports Kivy, which reads these variables at its import. The order
// inside counts too: layoutprep's apply() copies KIVY_LOG_LEVEL into Kivy's configured level, so
// the level is set before that call.
void prepare_kivy(Machine& machine) {
    const Object environment = kEnvironment.get();
    environment["KIVY_LOG_LEVEL"] = "warning";
    environment["KIVY_NO_FILELOG"] = "1";
    environment["KIVY_NO_CONSOLELOG"] = "1";
    // A default only: a KIVY_IMAGE that is already in the environment wins.
    environment.call("setdefault", "KIVY_IMAGE", "pil,sdl2");
    Import{"Quen5Code.layoutprep"}.call("apply");
    // Read after apply(), which may itself have chosen the dummy driver for a Linux without a
    // sound device. A driver that was set to "dummy" from outside counts the same.
    machine.no_audio_driver = environment_variable("SDL_AUDIODRIVER") == "dummy";
    Import{"Quen5Code.resfinder"}.call("init_kivy_resources");
}

// The log holds this run alone.
void start_log() {
    const Import localvault{"Quen5Code.localvault"};
    // The folder comes first, since the log file is to be opened in it.
    localvault.call("ensure_dir");
    localvault.call("setup_file_logging");
    const Object log_file = localvault.call("log_file_path");
    // write_text replaces the whole content, so the lines of earlier runs go. For the same reason
    // this runs before configure() logs its first line, which would be wiped as well.
    if (log_file.call<bool>("exists"))
        log_file.call("write_text", kFirstLogLine, "encoding"_a = "utf-8");
}

// The fallback is the version that the shell already holds; it stays when there is no VERSION
// file. Stripping drops the line end, so "1.0\n" becomes "1.0" before it reaches the log, the
// notices and APP_VERSION.
std::string read_version(const std::string& fallback) {
    const Object file = bridge::Path(Assets::find("data/VERSION"));
    if (!file.call<bool>("is_file")) return fallback;
    return bridge::strip(file.call<std::string>("read_text", "encoding"_a = "utf-8"));
}

void find_assets(Assets& assets) {
    assets.base = bridge::to_text(Import{"Quen5Code.resfinder", "_BASE"}.get());
    assets.font_regular = Assets::find("fonts/NotoSansSC-Regular.ttf");
    assets.font_bold = Assets::find("fonts/NotoSansSC-Bold.ttf");
    assets.icon_file = Assets::find("images/icon.png");
    assets.splash_logo = Assets::find("images/icon.zip");
    assets.empty_image = Assets::find("images/empty.png");
    assets.card_back = Assets::find("images/cardback.png");
}

// Before any label exists: Kivy reads its default font once. Italic text takes the regular
// face, and bold italic the bold one.
void set_font(const Assets& assets) {
    nb::list font;
    // Kivy reads this list by position: the name, then the regular, italic, bold and bold italic
    // faces.
    for (const std::string& entry : {std::string("NotoSansSC"), assets.font_regular,
                                     assets.font_regular, assets.font_bold, assets.font_bold}) {
        font.append(entry);
    }
    Import{"kivy.config", "Config"}.call("set", "kivy", "default_font", font);
}

// Each step feeds the next: the system tells whether the machine is mobile, the device type picks
// the size constants, and the table's first metrics are worked out from those. Widgets take their
// font size and gaps from these values, so this comes before any is built.
void know_machine(Shell& shell) {
    Machine& machine = shell.machine;
    machine.platform = platform::name();
    machine.system = platform::system();
    root_log.info("==== Platform: {} ====", machine.platform);
    machine.is_mobile = machine.system != platform::System::Desktop;
    // Overrules what prepare_kivy() found: a dummy driver in the environment counts on desktops
    // alone.
    if (machine.is_mobile) machine.no_audio_driver = false;
    machine.device_type = platform::device_type();
    shell.sizes = SizeConstants::for_device(machine.device_type);
    shell.metrics = TableMetrics::at_start(shell.sizes);
    // Indexed by the value of the device type, so the names must stay in the order of that
    // enumeration. at() throws for a type that has no name here, which would stop the import.
    constexpr std::array kDeviceNames{"desktop", "phone", "tablet"};
    root_log.info("==== Device type: {}, Mobile: {}, Scale factor: {} ====",
                  kDeviceNames.at(static_cast<std::size_t>(machine.device_type)), machine.is_mobile,
                  shell.sizes.size_scale);
}

// The game parameters of the server's kind, until the server's own arrive.
nb::dict local_game_params(const Shell& shell) {
    // The host keeps its port: with port 8443 in site_url, ws_base has it too. The address needs
    // its scheme, since urlsplit finds no netloc without one and ws_base would then have no host.
    const std::string host =
        Import{"urllib.parse", "urlsplit"}(shell.config.site_url).get<std::string>("netloc");
    return bridge::record(
        "game"_a = bridge::record(
            "max_rooms"_a = 200, "reconnect_grace_seconds"_a = 90, "heartbeat_interval"_a = 30,
            "max_load_count_premium"_a = 6, "num_tricks_to_show_premium"_a = 20,
            "base_level_exp"_a = game::kDefaultBaseLevelExp, "exp_bonus_premium"_a = 200),
        "network"_a = bridge::record("web_base"_a = shell.config.site_url,
                                     "ws_base"_a = "wss://" + host + "/ws"),
        "ui"_a = bridge::record("banner_text_en"_a = "Welcome to Quenvalor v1.0!",
                                "banner_text_zh"_a = "欢迎使用衡岚 v1.0！"));
}

constexpr bridge::Text kOnline{"Internet is connected, loading the game...",
                               "网络连接正常，加载游戏。。。"};
constexpr bridge::Text kOfflineNotice{"No internet connection.", "没有网络连接。"};
constexpr bridge::Text kOffline{"No internet connection. \nPlay in offline mode.",
                                "没有网络连接。\n离线模式下有些功能不可用。"};

// Sets the session's first connection state and the message that goes with it. Needs the
// configured probe address, and makes the import wait for the probe's answer.
void probe_network(Shell& shell) {
    shell.session.is_connected = is_connected(shell.config.probe_host, shell.config.probe_port);
    if (shell.session.is_connected) {
        root_log.info("Internet connection available.");
        shell.notices.internet_message = shell.text(kOnline);
    } else {
        root_log.info("No internet connection.");
        // Set only when offline. With a connection, app_version_msg is left alone here, and
        // version_message can fill it once the server's version is known.
        shell.notices.app_version_msg = shell.text(kOfflineNotice);
        shell.notices.internet_message = shell.text(kOffline);
    }
}

// Needs shell.addresses, so configure() fills those first. The token manager is made before the
// client because the client is given it and both must share one. The module's attributes name the
// same two objects as the shell, so Python code and C++ code work with the same log-in tokens.
void make_services(Shell& shell, nb::module_& module) {
    const std::string& api = shell.addresses.api_base_url;
    shell.token_manager =
        Import{"Quen5Code.services.credkeeper", "CredKeeper"}("api_base_url"_a = api);
    shell.api_client = Import{"Quen5Code.services.serverlink", "ServerLink"}(
        "base_url"_a = api, "token_manager"_a = shell.token_manager,
        "language"_a = std::string(bridge::kServerLanguageCode.in(shell.language())));
    module.attr("token_manager") = shell.token_manager;
    module.attr("api_client") = shell.api_client;
}

// Runs once, at import, and its order carries dependencies. The shell exists before anything is
// stored in it, and Kivy's environment is ready before set_font() performs the first import of
// Kivy here. The addresses come before the services that are built on them, and know_machine()
// follows prepare_kivy() because it may clear the audio flag set there.
void configure(nb::module_& module) {
    Shell& shell = make_shell();
    shell.config = read_config();
    prepare_kivy(shell.machine);
    start_log();
    find_assets(shell.assets);
    shell.machine.app_version = read_version(shell.machine.app_version);
    root_log.info("==== Quenvalor v{} starting... ====", shell.machine.app_version);
    root_log.info("==== Assets base resolved to: {} ====", shell.assets.base);
    set_font(shell.assets);
    know_machine(shell);
    // This imports Kivy's audio core, which registers its providers as it loads, so it has to
    // follow the choice of SDL_AUDIODRIVER.
    root_log.info("==== Audio providers: {} ====",
                  Import{"kivy.core.audio", "SoundLoader"}.get().get("_classes"));

    shell.settings = load_settings();
    shell.background_theme = shell.settings.background_theme;
    module.attr("game_params") = local_game_params(shell);
    // The paths are appended as they are, so site_url is expected to have no slash at its end.
    shell.addresses = {.site_base_url = shell.config.site_url,
                       .api_base_url = shell.config.site_url + "/api",
                       .app_version_url = shell.config.site_url + "/version/"};
    probe_network(shell);
    make_services(shell, module);
    set_gui_language(shell.texts, shell.language(), true);
    // Defined from the start, so that reading it before any such popup exists gives None and not
    // an AttributeError.
    module.attr("warning_popup_OK") = nb::none();
}

// A switch of the language reaches the server's profile of a player who is logged in.
void set_gui_language_of(const std::string& to_language, bool is_initialization) {
    Shell& shell = app::shell();
    const bridge::Language language = bridge::language_of(to_language);
    set_gui_language(shell.texts, language, is_initialization);
    // The settings keep their language, so nothing is left unsent here.
    shell.session.settings_for_account.language = true;
    // Runs whatever is_initialization says; that flag goes to set_gui_language() alone.
    push_language(shell, language);
}

// Callers must compare the result by identity, not by truth. True means handed over, False refused
// by iOS, None opened in the browser, and a string is the failure's message. None is as falsy as
// False, and a message as truthy as True.
Object open_urls(const std::string& web_url) {
    switch (platform::open_urls(web_url)) {
        case platform::PageResult::HandedOver: return nb::bool_(true);
        case platform::PageResult::RefusedByIos: return nb::bool_(false);
        case platform::PageResult::InBrowser: return nb::none();
        case platform::PageResult::NoBrowser:
            return nb::str("Could not open browser automatically.");
        case platform::PageResult::BrowserFailed: return nb::str("Failed to open browser.");
    }
    // Reached only by a value outside the enumeration; the cases above all return.
    return nb::none();
}

void bind_window() {
    const bridge::Widget window = bridge::window();
    // Phones have no resize event; the size is a property everywhere.
    if (!shell().machine.is_mobile) window.on("on_resize", on_window_resize);
    // On a desktop both bindings are made, so one resize can call the handler twice, and it has to
    // bear that.
    window.on("size", on_window_resize);
}

}  // namespace

NB_MODULE(quenvalor, module) {
    // Must come first: it makes the shell, which the calls of shell() below rely on. An exception
    // in here makes the import of the module fail.
    configure(module);
    define_table_classes(module);
    define_app_classes(module);
    account::define_account_operations(module);
    define_dialog_operations(module);
    define_round_functions(module);
    bind_window();

    const Config& config = shell().config;
    module.def("main", main)
        .def(
            "is_connected",
            [](const std::optional<std::string>& host, std::optional<int> port, double timeout) {
                // Looked up at the call, and each argument falls back by itself:
                // is_connected(port=443) still probes the configured host.
                const Config& config = shell().config;
                return is_connected(host.value_or(config.probe_host),
                                    port.value_or(config.probe_port), timeout);
            },
            "host"_a = nb::none(), "port"_a = nb::none(), "timeout"_a = kProbeTimeout)
        .def("fetch_server_version", fetch_server_version, "url"_a)
        .def(
            "version_message",
            [](const std::string& server_version) {
                Shell& shell = app::shell();
                // Without a notice the message is left as it was, so the offline notice of
                // probe_network() is not wiped.
                if (auto notice = version_message(server_version, shell.machine.app_version,
                                                  shell.language())) {
                    shell.notices.app_version_msg = std::move(*notice);
                }
            },
            "server_version"_a)
        .def("load_or_create_install_meta",
             [] {
                 return load_or_create_install_meta(
                     Import{"Quen5Code.localvault"}.call("meta_data_path"),
                     shell().machine.app_version, shell().machine.platform);
             })
        .def("set_gui_language", set_gui_language_of, "to_language"_a,
             "is_initialization"_a = false)
        .def("on_window_resize", [](const nb::args&) { on_window_resize(); })
        .def("open_urls", open_urls, "web_url"_a)
        .def("clean_env_for_external_gui", platform::desktop::clean_env_for_external_gui)
        .def(
            "open_warning_popup",
            [](const std::string& title, const std::string& message, bool disable_button,
               double dismiss_timer) {
                // Python passes a plain number of seconds, which becomes a duration here.
                open_warning_popup(title, message, disable_button, bridge::Seconds(dismiss_timer));
            },
            "title"_a = "", "message"_a = "", "disable_button"_a = false,
            "dismiss_timer"_a = kDismissTimer.count());
    // Python strings made at import: a later change in the shell does not show in them.
    module.attr("SITE_BASE_URL") = shell().addresses.site_base_url;
    module.attr("API_BASE_URL") = shell().addresses.api_base_url;
    module.attr("APP_VERSION") = shell().machine.app_version;
    (void)config;
}

}  // namespace quenvalor::app
