#include "app/startup/config.h"

#include <optional>

#include "bridge/files.h"
#include "bridge/text.h"

namespace quenvalor::app {
namespace {

using bridge::Import;
using bridge::Object;

constexpr const char* kSiteVariable = "QUENVALOR_SITE_URL";
constexpr const char* kProbeVariable = "QUENVALOR_PROBE_ADDRESS";
constexpr int kHighestPort = 65535;

[[noreturn]] void refuse(const char* variable, const std::string& value, const char* expected) {
    throw nb::import_error(
        bridge::fill("{}={} is malformed: {}", variable, value, expected).c_str());
}

bool is_loopback(const Object& host) {
    try {
        const Object address = Import{"ipaddress", "ip_address"}(host);
        return address.get<bool>("is_loopback");
    } catch (const nb::python_error&) {
        return host.as<std::string>() == "localhost";
    }
}

// Plain http would let anyone on the way read the player's password, so it is only for tests
// against a server on this machine.
std::string read_site_url(const std::string& value) {
    constexpr const char* kExpected = "give an https address, or http on loopback";
    const Object parts = Import{"urllib.parse", "urlsplit"}(value);
    const auto scheme = parts.get<std::string>("scheme");
    const Object host = parts.get("hostname");
    const bool is_plain = parts.get<std::string>("query").empty() &&
                          parts.get<std::string>("fragment").empty() &&
                          parts.get("username").is_none();
    if (host.is_none() || !is_plain) refuse(kSiteVariable, value, kExpected);
    if (scheme != "https" && !(scheme == "http" && is_loopback(host))) {
        refuse(kSiteVariable, value, kExpected);
    }
    try {
        (void)parts.get("port");  // Raises on a port out of range.
    } catch (const nb::python_error&) {
        refuse(kSiteVariable, value, kExpected);
    }
    std::string url = value;
    while (url.ends_with('/'))
        url.pop_back();
    return url;
}

void read_probe_address(const std::string& value, Config& config) {
    constexpr const char* kExpected = "give host:port, such as 192.0.2.1:53";
    const std::size_t colon = value.rfind(':');
    if (colon == std::string::npos || colon == 0) refuse(kProbeVariable, value, kExpected);
    const std::string port = value.substr(colon + 1);
    const bool is_number = !port.empty() && port.size() <= 5 &&
                           port.find_first_not_of("0123456789") == std::string::npos;
    if (!is_number || std::stoi(port) < 1 || std::stoi(port) > kHighestPort) {
        refuse(kProbeVariable, value, kExpected);
    }
    std::string host = value.substr(0, colon);
    if (host.starts_with('[') && host.ends_with(']')) host = host.substr(1, host.size() - 2);
    if (host.empty() || host.find_first_of(" /") != std::string::npos) {
        refuse(kProbeVariable, value, kExpected);
    }
    config.probe_host = host;
    config.probe_port = std::stoi(port);
}

}  // namespace

Config read_config() {
    Config config;
    if (const auto site = bridge::environment_variable(kSiteVariable)) {
        config.site_url = read_site_url(*site);
    }
    if (const auto probe = bridge::environment_variable(kProbeVariable)) {
        read_probe_address(*probe, config);
    }
    return config;
}

}  // namespace quenvalor::app
