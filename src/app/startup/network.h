// What the start asks of the network: whether it can be reached at all, which version of the game
// the web site offers, and the install record that the server is told of. The install record
// gives this installation a random identity once, and keeps its version and platform current.
#pragma once

#include <optional>
#include <string>

#include "bridge/clock.h"
#include "bridge/language.h"
#include "bridge/python.h"

namespace quenvalor::app {

inline constexpr double kProbeTimeout = 3;
inline constexpr bridge::Seconds kVersionTimeout = 5s;
inline constexpr bridge::Seconds kPingTimeout = 2s;

// One TCP connection attempt. It also makes `timeout` the default of every socket opened later.
bool is_connected(const std::string& host, int port, double timeout = kProbeTimeout);

// The version that the site publishes, or nothing after logging why.
std::optional<std::string> fetch_server_version(const std::string& url);

// The notice of another version, or nothing when the first three parts agree.
std::optional<std::string> version_message(const std::string& server_version,
                                           const std::string& app_version,
                                           bridge::Language language);

// The install record "install_meta.json", a dictionary as it is stored. One that cannot be read,
// or holds no object, counts as missing; one that cannot be written is logged.
nb::dict load_or_create_install_meta(const bridge::Object& path, const std::string& app_version,
                                     const std::string& platform);

// Tells the server of the install record. The outcome is only logged.
void ping(const std::string& api_base_url, const nb::dict& install_meta);

}  // namespace quenvalor::app
