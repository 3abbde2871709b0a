// The two settings that the environment gives: where the web site is, and where the probe of the
// network connects. Both are read once, before anything else of the start.
#pragma once

#include <string>

#include "services/site.h"

namespace quenvalor::app {

// A public DNS resolver, which accepts connections on its TCP port.
inline constexpr const char* kDefaultProbeHost = "1.1.1.1";
inline constexpr int kDefaultProbePort = 53;

struct Config {
    std::string site_url = services::kDefaultSiteUrl;  // Without a trailing slash.
    std::string probe_host = kDefaultProbeHost;
    int probe_port = kDefaultProbePort;
};

// Throws Python's ImportError, with one line that names the variable, when a value is malformed.
Config read_config();

}  // namespace quenvalor::app
