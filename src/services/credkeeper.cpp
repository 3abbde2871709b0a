// Quen5Code.services.credkeeper: `CredKeeper`, the keeper of the log-in's tokens.

#include "services/credkeeper.h"

#include <algorithm>
#include <array>
#include <new>

#include "bridge/log.h"
#include "bridge/record.h"
#include "services/http.h"

namespace quenvalor::services {
namespace {

using bridge::Import;
using bridge::Object;
using bridge::package_log;

// A token this close to its expiry would run out on the way to the server.
constexpr std::chrono::seconds kExpiryMargin{30};
// The statuses by which a server says that a refresh token is no good.
constexpr std::array kRefusals{400, 401, 403};

std::unique_lock<std::mutex> lock_without_gil(std::mutex& mutex) {
    const nb::gil_scoped_release no_gil;
    return std::unique_lock(mutex);
}

// The "exp" claim of a JSON web token, in seconds since the epoch. The signature is the server's
// business: the claim only tells when to refresh.
std::optional<double> expiry_of(const std::string& token) {
    const std::size_t start = token.find('.');
    const std::size_t end = token.find('.', start + 1);
    if (start == std::string::npos || end == std::string::npos) return std::nullopt;
    std::string claims = token.substr(start + 1, end - start - 1);
    claims.append((4 - claims.size() % 4) % 4, '=');
    try {
        const Object decoded = Import{"base64", "urlsafe_b64decode"}(claims);
        return bridge::field<double>(Import{"json", "loads"}(decoded), "exp");
    } catch (const nb::python_error&) {
        return std::nullopt;
    }
}

double now() {
    const auto since_epoch = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration<double>(since_epoch).count();
}

// An access token that cannot go into the header as it stands, such as one of a damaged file with
// a line break in it, counts as none: the log-in goes on with a refresh, and the token goes
// nowhere.
Tokens usable(Tokens tokens) {
    if (!is_header_safe(tokens.access)) tokens.access.clear();
    return tokens;
}

bool needs_refresh(const std::string& access) {
    if (access.empty()) return true;
    const std::optional<double> expiry = expiry_of(access);
    return expiry && *expiry <= now() + static_cast<double>(kExpiryMargin.count());
}

}  // namespace

CredKeeper::CredKeeper(std::string api_base_url, bridge::Seconds timeout)
    : api_base_url_(std::move(api_base_url)), timeout_(timeout), store_(api_base_url_) {}

void CredKeeper::load_once() const {
    if (is_loaded_.load(std::memory_order_acquire)) return;
    const auto lock = lock_without_gil(load_mutex_);
    if (is_loaded_.load(std::memory_order_relaxed)) return;
    Tokens loaded = usable(store_.load());
    {
        const std::lock_guard guard(tokens_mutex_);
        tokens_ = std::move(loaded);
    }
    is_loaded_.store(true, std::memory_order_release);
}

Tokens CredKeeper::tokens() const {
    load_once();
    const std::lock_guard lock(tokens_mutex_);
    return tokens_;
}

std::string CredKeeper::access_token() const {
    return tokens().access;
}

std::string CredKeeper::refresh_token() const {
    return tokens().refresh;
}

std::optional<std::string> CredKeeper::get_refresh_token() const {
    std::string refresh = refresh_token();
    if (refresh.empty()) return std::nullopt;
    return refresh;
}

bool CredKeeper::is_expired() const {
    return needs_refresh(access_token());
}

bool CredKeeper::refresh_access_token() {
    return refresh_from(refresh_token());
}

bool CredKeeper::refresh_if_needed() {
    const Tokens seen = tokens();
    if (!needs_refresh(seen.access)) return true;
    return !seen.refresh.empty() && refresh_from(seen.refresh);
}

void CredKeeper::save_tokens(const std::string& access, const std::string& refresh) {
    const auto lock = lock_without_gil(store_mutex_);
    keep({access, refresh});
}

void CredKeeper::clear_tokens() {
    const auto lock = lock_without_gil(store_mutex_);
    keep({});
}

void CredKeeper::keep(const Tokens& given) {
    const Tokens tokens = usable(given);
    {
        // A first read still under way would put the stored tokens back over these.
        const auto loading = lock_without_gil(load_mutex_);
        const std::lock_guard lock(tokens_mutex_);
        tokens_ = tokens;
        is_loaded_.store(true, std::memory_order_release);
    }
    guarded(
        [&] {
            if (tokens.access.empty() && tokens.refresh.empty()) {
                store_.erase();
            } else {
                store_.save(tokens);
            }
        },
        [](const std::exception& error) {
            // The log-in still holds for this run.
            package_log.error("Could not keep the log-in for later runs: {}", error);
        });
}

bool CredKeeper::refresh_from(const std::string& seen) {
    const auto lock = lock_without_gil(store_mutex_);
    const Tokens current = tokens();
    if (current.refresh != seen) return !needs_refresh(current.access);
    if (current.refresh.empty()) return false;

    const auto failed = [](const std::exception& error) {
        package_log.warning("Could not refresh the access token: {}", loggable(error));
        return false;
    };
    return guarded(
        [&] {
            const Object reply =
                fetch("POST", api_base_url_ + "/token/refresh/", timeout_,
                      bridge::record("json"_a = bridge::record("refresh"_a = current.refresh)));
            const int status = status_of(reply);
            if (std::ranges::find(kRefusals, status) != kRefusals.end()) {
                package_log.warning(
                    "The server refused to refresh the access token ({}), so the log-in is "
                    "forgotten.",
                    status);
                keep({});
                return false;
            }
            if (status != 200) throw nb::value_error(bridge::fill("status {}", status).c_str());

            // A token that could not go back into a header is none, and so is what came with it.
            const Object body = body_of(reply);
            const auto access = bridge::value_of<std::string>(member(body, "access", nb::none()));
            const auto refresh = bridge::value_of<std::string>(member(body, "refresh", nb::none()));
            if (!access || access->empty() || !is_header_safe(*access) ||
                !is_header_safe(refresh.value_or(""))) {
                throw nb::value_error("the reply holds no token");
            }
            keep({*access, refresh.value_or(current.refresh)});
            return true;
        },
        failed);
}

namespace {

void construct(CredKeeper* keeper, std::string api_base_url, double timeout) {
    new (keeper) CredKeeper(std::move(api_base_url), bridge::Seconds(timeout));
}

void define_cred_keeper(nb::module_& module) {
    nb::class_<CredKeeper>(module, "CredKeeper")
        .def("__init__", construct, "api_base_url"_a, "timeout"_a = CredKeeper::kTimeout.count())
        .def_prop_ro("api_base_url", &CredKeeper::api_base_url)
        .def_prop_ro("access_token", &CredKeeper::access_token)
        .def_prop_ro("refresh_token", &CredKeeper::refresh_token)
        .def("get_refresh_token", &CredKeeper::get_refresh_token)
        .def("is_expired", &CredKeeper::is_expired)
        .def("refresh_access_token", &CredKeeper::refresh_access_token)
        .def("refresh_if_needed", &CredKeeper::refresh_if_needed)
        .def("save_tokens", &CredKeeper::save_tokens, "access"_a, "refresh"_a)
        .def("clear_tokens", &CredKeeper::clear_tokens);
}

}  // namespace

NB_MODULE(credkeeper, module) {
    define_cred_keeper(module);
}

}  // namespace quenvalor::services
