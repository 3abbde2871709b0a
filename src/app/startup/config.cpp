/*
 * Turns two environment variables into a Config at start. Each field begins with its default from
 * the header and is replaced only by a value that passes its check. A value that fails goes to
 * refuse, which throws and so ends the read with no Config returned.
 */
#include "app/startup/config.h"

#include <optional>
#include <stdexcept>

#include "bridge/files.h"
#include "bridge/text.h"
#include "services/site.h"

namespace quenvalor::app {
namespace {

constexpr const char* kProbeVariable = "QUENVALOR_PROBE_ADDRESS";
constexpr int kHighestPort = 65535;

[[noreturn]] void refuse(const char* variable, const std::string& value, const char* expected) {
    throw nb::import_error(
        bridge::fill("{}={} is malformed: {}", variable, value, expected).c_str());
}

void read_probe_address(const std::string& value, Config& config) {
    constexpr const char* kExpected = "give host:port, such as 192.0.2.1:53";
    // The last colon splits host from port, so a bracketed IPv6 host keeps its own colons.
    const std::size_t colon = value.rfind(':');
    if (colon == std::string::npos || colon == 0) refuse(kProbeVariable, value, kExpected);
    const std::string port = value.substr(colon + 1);
    // At most five digits reach std::stoi, so it can neither throw nor overflow. 70000 passes here
    // and fails the range check below, and 00053 reads as 53.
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
    try {
        // The site's own check throws std::invalid_argument, which is turned here into the same
        // one-line ImportError as for the probe.
        config.site_url = services::site_url();
    } catch (const std::invalid_argument& error) {
        refuse(services::kSiteVariable,
               bridge::environment_variable(services::kSiteVariable).value_or(""), error.what());
    }
    if (const auto probe = bridge::environment_variable(kProbeVariable)) {
        read_probe_address(*probe, config);
    }
    return config;
}

}  // namespace quenvalor::app
