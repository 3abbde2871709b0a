#include "services/tokenstore.h"

#include <optional>

#include "bridge/files.h"
#include "bridge/log.h"
#include "bridge/record.h"
#include "platform/platform.h"
#include "services/http.h"

namespace quenvalor::services {
namespace {

using bridge::Import;
using bridge::Object;

constexpr Import keyring{"keyring"};
constexpr Import json{"json"};
constexpr const char* kTokensFile = "tokens.json";

// What keyring falls back to when the system has no keyring: neither keeps anything.
bool has_keyring() {
    const Object backend = keyring.call("get_keyring");
    return !nb::isinstance(backend, Import{"keyring.backends.fail", "Keyring"}.get()) &&
           !nb::isinstance(backend, Import{"keyring.backends.null", "Keyring"}.get());
}

void report_keyring_failure(const std::exception& error) {
    bridge::package_log.warning("The system keyring failed, so the tokens are kept in a file: {}",
                                error);
}

nb::str as_json(const Tokens& tokens) {
    return json.call<nb::str>(
        "dumps", bridge::record("access"_a = tokens.access, "refresh"_a = tokens.refresh));
}

Tokens from_json(nb::handle entry) {
    Tokens tokens;
    bridge::read_field(entry, "access", tokens.access);
    bridge::read_field(entry, "refresh", tokens.refresh);
    return tokens;
}

Object tokens_file() {
    return bridge::Path(Import{"Quen5Code.localvault", "ensure_dir"}(), kTokensFile);
}

// Every API address's pair, or none when the file is missing or damaged.
nb::dict read_file() {
    return guarded(
        [] {
            const Object all = bridge::read_json(tokens_file());
            return nb::isinstance<nb::dict>(all) ? nb::borrow<nb::dict>(all) : nb::dict();
        },
        [](const std::exception&) { return nb::dict(); });
}

void write_file(const nb::dict& all) {
    const Object path = tokens_file();
    if (all.empty()) {
        path.call("unlink", "missing_ok"_a = true);
        return;
    }
    const auto text = json.call<std::string>("dumps", all, "indent"_a = 1);
    bridge::write_atomically(path, nb::bytes(text.data(), text.size()));
}

}  // namespace

Tokens TokenStore::load() const {
    if (has_keyring()) {
        const std::optional<Tokens> kept = guarded(
            [&]() -> std::optional<Tokens> {
                const auto text = keyring.call<std::optional<std::string>>(
                    "get_password", platform::APP_NAME, api_base_url_);
                if (!text) return std::nullopt;
                return from_json(json.call("loads", *text));
            },
            [](const std::exception& error) -> std::optional<Tokens> {
                report_keyring_failure(error);
                return std::nullopt;
            });
        if (kept) return *kept;
    }
    return from_json(read_file().get(api_base_url_.c_str(), nb::none()));
}

void TokenStore::save(const Tokens& tokens) const {
    const nb::dict all = read_file();
    const auto in_keyring = [&] {
        keyring.call("set_password", platform::APP_NAME, api_base_url_, as_json(tokens));
        return true;
    };
    const auto failed = [](const std::exception& error) {
        report_keyring_failure(error);
        return false;
    };
    if (has_keyring() && guarded(in_keyring, failed)) {
        // A copy from a run without the keyring would only linger.
        if (all.contains(api_base_url_.c_str())) {
            nb::del(all[api_base_url_.c_str()]);
            write_file(all);
        }
        return;
    }
    all[api_base_url_.c_str()] =
        bridge::record("access"_a = tokens.access, "refresh"_a = tokens.refresh);
    write_file(all);
}

void TokenStore::erase() const {
    if (has_keyring()) {
        // Raises as well when nothing was kept there.
        guarded([&] { keyring.call("delete_password", platform::APP_NAME, api_base_url_); },
                [](const std::exception&) {});
    }
    const nb::dict all = read_file();
    if (all.contains(api_base_url_.c_str())) {
        nb::del(all[api_base_url_.c_str()]);
        write_file(all);
    }
}

}  // namespace quenvalor::services
