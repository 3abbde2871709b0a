// Where the game's web site is, and with it the game server: the setting QUENVALOR_SITE_URL. It
// must be https, since plain http would let anyone on the way read the player's password, or http
// on this machine alone, for tests against a server of their own.
#pragma once

#include <string>

namespace quenvalor::services {

inline constexpr const char* kSiteVariable = "QUENVALOR_SITE_URL";
inline constexpr const char* kDefaultSiteUrl = "https://quenvalor.example";

// Without a trailing slash. Throws std::invalid_argument, saying what it expected, when the
// setting is malformed.
std::string site_url();

}  // namespace quenvalor::services
