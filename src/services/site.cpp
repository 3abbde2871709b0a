#include "services/site.h"

#include <stdexcept>

#include "bridge/files.h"

namespace quenvalor::services {
namespace {

using bridge::Import;
using bridge::Object;

constexpr const char* kExpected = "give an https address, or http on loopback";

bool is_loopback(const Object& host) {
    try {
        return Import{"ipaddress", "ip_address"}(host).get<bool>("is_loopback");
    } catch (const nb::python_error&) {
        return host.as<std::string>() == "localhost";
    }
}

}  // namespace

std::string site_url() {
    const auto value = bridge::environment_variable(kSiteVariable);
    if (!value) return kDefaultSiteUrl;

    const Object parts = Import{"urllib.parse", "urlsplit"}(*value);
    const auto scheme = parts.get<std::string>("scheme");
    const Object host = parts.get("hostname");
    const bool is_plain = parts.get<std::string>("query").empty() &&
                          parts.get<std::string>("fragment").empty() &&
                          parts.get("username").is_none();
    if (host.is_none() || !is_plain) throw std::invalid_argument(kExpected);
    if (scheme != "https" && !(scheme == "http" && is_loopback(host))) {
        throw std::invalid_argument(kExpected);
    }
    try {
        (void)parts.get("port");  // Raises on a port out of range.
    } catch (const nb::python_error&) {
        throw std::invalid_argument(kExpected);
    }
    std::string url = *value;
    while (url.ends_with('/'))
        url.pop_back();
    return url;
}

}  // namespace quenvalor::services
