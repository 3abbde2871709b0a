// Where the tokens of a log-in wait between runs: the system's keyring when there is one, and
// otherwise a file of the data directory that only its owner can read. Each API address has a pair
// of its own, so that one server is never sent another's tokens. Must be called with the GIL held.
#pragma once

#include <string>

namespace quenvalor::services {

struct Tokens {
    std::string access;
    std::string refresh;
};

class TokenStore {
public:
    explicit TokenStore(std::string api_base_url) : api_base_url_(std::move(api_base_url)) {}

    // Empty tokens when none are kept, or what keeps them cannot be read.
    [[nodiscard]] Tokens load() const;
    // Throws when the tokens could be kept nowhere.
    void save(const Tokens& tokens) const;
    void erase() const;

private:
    std::string api_base_url_;
};

}  // namespace quenvalor::services
