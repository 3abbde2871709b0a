/*
 * Finds the data folder on a desktop and hands web and mail addresses to outside programs through
 * Python's standard library. Web pages have two routes: xdg_open starts the Linux opener with a
 * cleaned environment, and open_in_browser goes through Python's webbrowser module when the caller
 * gets false from the first. Python errors from the launches and the folder lookup become return
 * values, so callers choose the fallback.
 */
#include <array>

#include "bridge/files.h"
#include "bridge/log.h"
#include "platform/systems.h"

namespace quenvalor::platform::desktop {
namespace {

using bridge::Import;
using bridge::Object;
using bridge::root_log;

constexpr std::array kLibraryVariables{
    "LD_LIBRARY_PATH",
    "LD_PRELOAD",
    "LD_ASSUME_KERNEL",
    "LD_AUDIT",
    "LD_DEBUG",
    "GIO_EXTRA_MODULES",
    "GTK_PATH",
    "GI_TYPELIB_PATH",
    "GDK_PIXBUF_MODULE_FILE",
    "GDK_PIXBUF_MODULEDIR",
};

bool is_linux() {
    return Object(nb::cast(name())).call<std::string>("lower") == "linux";
}

}  // namespace

std::optional<std::string> user_data_dir() {
    try {
        // A failed import of platformdirs raises a Python error too, so a missing package gives an
        // empty result just as a failed lookup does.
        return Import{"platformdirs"}.call<std::string>("user_data_dir", APP_NAME, APP_AUTHOR);
    } catch (const nb::python_error&) {
        return std::nullopt;
    }
}

nb::dict clean_env_for_external_gui() {
    const Object environment = bridge::kEnvironment.call("copy");
    for (const char* variable : kLibraryVariables) {
        // The None default keeps pop from raising a KeyError for a variable that was not set.
        // Working on the copy leaves this process's own environment as it was.
        environment.call("pop", variable, nb::none());
    }
    // setdefault fills in only what is absent; an existing PATH or HOME is passed on unchanged.
    environment.call("setdefault", "PATH", "/usr/bin:/bin");
    environment.call("setdefault", "HOME", Import{"os.path", "expanduser"}("~"));
    return environment.as<nb::dict>();
}

bool xdg_open(const std::string& url) {
    if (!is_linux()) return false;
    const Object program = Import{"shutil", "which"}("xdg-open");
    if (program.is_none()) return false;

    root_log.info("Using xdg-open at {}", program);
    try {
        const Object subprocess = Import{"subprocess"}.get();
        const Object nowhere = subprocess.get("DEVNULL");
        // Popen returns once the program has started, so true says nothing about whether a page
        // appeared. The tuple passes the address as one argument, with no shell to interpret "&"
        // or blanks in it.
        subprocess.call("Popen", nb::make_tuple(program, url),
                        "env"_a = clean_env_for_external_gui(), "stdout"_a = nowhere,
                        "stderr"_a = nowhere);
        return true;
    } catch (const nb::python_error& error) {
        root_log.exception(error, "xdg-open failed: {}", error);
        return false;
    }
}

PageResult open_in_browser(const std::string& url) {
    try {
        const bool is_open = Import{"webbrowser"}.call<bool>("open", url, "new"_a = 1);
        root_log.info("webbrowser.open({}) returned {}", url, is_open);
        // False from webbrowser and an exception stay apart: the first gives NoBrowser, the second
        // BrowserFailed.
        return is_open ? PageResult::InBrowser : PageResult::NoBrowser;
    } catch (const nb::python_error& error) {
        root_log.exception(error, "webbrowser.open failed for {}: {}", url, error);
        return PageResult::BrowserFailed;
    }
}

bool open_mail(const std::string& url) {
    try {
        return Import{"webbrowser"}.call<bool>("open", url);
    } catch (const nb::python_error&) {
        return false;
    }
}

}  // namespace quenvalor::platform::desktop
