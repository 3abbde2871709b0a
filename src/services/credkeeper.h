// The tokens of the player's log-in: a short-lived access token that every authenticated request
// carries, and a refresh token that buys a new one from the server. They outlive the program, so a
// player who logged in once is logged in at the next start.
//
// The keeper is shared by every thread that talks to the server. One refresh runs at a time: a
// thread that finds a refresh under way waits for it and takes its result, since the server takes
// each refresh token only once. No token ever reaches the log.
#pragma once

#include <atomic>
#include <chrono>
#include <mutex>
#include <optional>
#include <string>

#include "bridge/clock.h"
#include "services/tokenstore.h"

namespace quenvalor::services {

class CredKeeper {
public:
    static constexpr bridge::Seconds kTimeout = 10s;

    explicit CredKeeper(std::string api_base_url, bridge::Seconds timeout = kTimeout);

    [[nodiscard]] const std::string& api_base_url() const { return api_base_url_; }
    // Empty when there is none.
    [[nodiscard]] std::string access_token() const;
    [[nodiscard]] std::string refresh_token() const;
    [[nodiscard]] std::optional<std::string> get_refresh_token() const;

    // True when there is no access token, or its expiry is near. A token that names no expiry
    // counts as valid.
    [[nodiscard]] bool is_expired() const;

    // True when a new access token arrived. A refresh that the server refuses forgets the tokens;
    // one that fails on the way keeps them, to try again later.
    bool refresh_access_token();

    // True when a usable access token is at hand, after a refresh if one was needed.
    bool refresh_if_needed();

    void save_tokens(const std::string& access, const std::string& refresh);
    void clear_tokens();

private:
    [[nodiscard]] Tokens tokens() const;
    // Reads the store at the first need rather than when the keeper is made, since the keyring is
    // slow to load and the game makes its keeper while it starts.
    void load_once() const;
    // Refreshes unless another thread has replaced `seen` since the caller looked.
    bool refresh_from(const std::string& seen);
    // Called with `store_mutex_` held.
    void keep(const Tokens& given);

    std::string api_base_url_;
    bridge::Seconds timeout_;
    TokenStore store_;

    // Guards `tokens_` alone, and is never held across a call into Python.
    mutable std::mutex tokens_mutex_;
    mutable Tokens tokens_;
    // Orders the first read of the store before any change. Taken only without the GIL.
    mutable std::mutex load_mutex_;
    mutable std::atomic<bool> is_loaded_ = false;
    // Orders refreshes and writes to the store. Taken only without the GIL, since its holder calls
    // into Python.
    std::mutex store_mutex_;
};

}  // namespace quenvalor::services
