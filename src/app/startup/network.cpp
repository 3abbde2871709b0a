/*
 * Does the network work of the start and keeps the install record on disk. The probe answers yes
 * or no, the version fetch gives a text or nothing, and version_message turns that text into a
 * notice only when its leading parts differ from the app's. The install record is loaded,
 * completed and written back only if something in it changed, and ping posts such a record. The
 * two HTTP requests run inside services::guarded, with a second function that logs the exception
 * it is handed.
 */
#include "app/startup/network.h"

#include <vector>

#include "bridge/files.h"
#include "bridge/log.h"
#include "bridge/record.h"
#include "bridge/text.h"
#include "services/http.h"

namespace quenvalor::app {
namespace {

using bridge::Import;
using bridge::Language;
using bridge::Object;
using bridge::root_log;

constexpr std::size_t kComparedParts = 3;
// The server's version as the table's message line shows it: no version of the game nears it.
constexpr std::size_t kVersionLength = 24;
constexpr int kStatusOk = 200;

constexpr bridge::Text kNewVersion{
    "Current version {}. A new version {} is available, download at the website.",
    "当前版本{}，有新版本 {} 可用，请访问网站下载。"};

std::vector<std::string> first_parts(const std::string& version) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (parts.size() < kComparedParts) {
        const std::size_t dot = version.find('.', start);
        // Without a further dot the count is huge, and substr cuts it to the end of the text.
        parts.push_back(version.substr(start, dot - start));
        if (dot == std::string::npos) break;
        start = dot + 1;
    }
    return parts;
}

}  // namespace

bool is_connected(const std::string& host, int port, double timeout) {
    const Import socket{"socket"};
    // Must come before the socket is made, because Python gives the default timeout only to
    // sockets created after the call.
    socket.call("setdefaulttimeout", timeout);
    try {
        const Object connection =
            socket.call("socket", socket.get().get("AF_INET"), socket.get().get("SOCK_STREAM"));
        try {
            connection.call("connect", nb::make_tuple(host, port));
        } catch (const nb::python_error&) {
            // Closes the socket before the error travels on to the outer handler, so a failed
            // attempt leaves no descriptor open.
            connection.call("close");
            throw;
        }
        connection.call("close");
        return true;
    } catch (const nb::python_error& error) {
        // Only OSError means "not connected"; a timeout, a refusal and a failed name lookup are
        // all kinds of it. Another error, such as OverflowError for a port out of range, reaches
        // the caller.
        if (!error.matches(PyExc_OSError)) throw;
        return false;
    }
}

std::optional<std::string> fetch_server_version(const std::string& url) {
    return services::guarded(
        [&]() -> std::optional<std::string> {
            const Object reply = services::fetch("GET", url, kVersionTimeout);
            // Turns a 4xx or 5xx reply into an exception, so that the text of an error page is
            // never taken for a version.
            reply.call("raise_for_status");
            const auto body = reply.get<nb::bytes>("content");
            return services::loggable(
                bridge::strip(Object(body).call<std::string>("decode", "utf-8")));
        },
        [](const std::exception& error) -> std::optional<std::string> {
            root_log.warning("Version check failed: {}", services::loggable(error));
            return std::nullopt;
        });
}

std::optional<std::string> version_message(const std::string& server_version,
                                           const std::string& app_version, Language language) {
    // Tests for a difference, not for a higher number: a server version older than the app's also
    // gives the notice.
    if (first_parts(server_version) == first_parts(app_version)) {
        root_log.info("App is up to date.");
        return std::nullopt;
    }
    std::string notice =
        kNewVersion.in(language, app_version, bridge::shown(server_version, kVersionLength));
    root_log.info("{}", notice);
    return notice;
}

// Works in three steps: read what is stored, fill in what is missing or out of date, then write if
// anything changed. The dictionary is returned even when the write fails, so the caller has an
// identity for this run in either case.
nb::dict load_or_create_install_meta(const Object& path, const std::string& app_version,
                                     const std::string& platform) {
    nb::dict record;
    try {
        if (path.call<bool>("exists")) {
            const Object stored = bridge::read_json(path);
            if (nb::isinstance<nb::dict>(stored)) record = nb::borrow<nb::dict>(stored);
        }
    } catch (const nb::python_error&) {
        record = nb::dict();  // Unreadable, or not JSON: a new identity replaces it.
    }

    bool changed = false;
    // A missing identity, one that is no text and an empty one are treated alike. first_seen is
    // set together with it, as the UTC date, and so dates the present identity.
    if (bridge::field<std::string>(record, "install_id").value_or("").empty()) {
        record["install_id"] = nb::str(Import{"uuid", "uuid4"}());
        record["first_seen"] = Import{"datetime", "datetime"}
                                   .call("now", Import{"datetime", "timezone"}.get().get("utc"))
                                   .call("date")
                                   .call("isoformat");
        changed = true;
    }
    for (const auto& [key, value] :
         {std::pair{"app_version", app_version}, std::pair{"platform", platform}}) {
        if (bridge::field<std::string>(record, key) != value) {
            record[key] = value;
            changed = true;
        }
    }
    if (!changed) return record;

    try {
        // The record becomes text before the folder or the temporary file is touched, so a record
        // that JSON cannot express leaves the disk as it was.
        const Object text =
            Import{"json", "dumps"}(record, "indent"_a = 2, "ensure_ascii"_a = true);
        bridge::make_folder(bridge::Path(path).get("parent"));
        // A temporary file left by a write that broke off is simply overwritten.
        const Object temporary = Import{"builtins", "open"}(bridge::to_text(path) + ".tmp", "wb");
        bridge::write_through(temporary, path, text.call<nb::bytes>("encode", "utf-8"));
    } catch (const nb::python_error& error) {
        root_log.error("Could not write the install record {}: {}", path, error);
    }
    return record;
}

void ping(const std::string& api_base_url, const nb::dict& install_meta) {
    services::guarded(
        [&] {
            const Object reply = services::fetch("POST", api_base_url + "/ping/", kPingTimeout,
                                                 bridge::record("json"_a = install_meta));
            const int status = services::status_of(reply);
            // Only 200 counts as success; another 2xx status is logged as a failure too.
            if (status == kStatusOk) {
                root_log.info("Install meta Pinged successfully.");
            } else {
                root_log.warning("Failed to Ping install meta: {} {}", status,
                                 services::loggable(services::text_of(reply)));
            }
        },
        [](const std::exception& error) {
            root_log.error("Error: {}", services::loggable(error));
        });
}

}  // namespace quenvalor::app
