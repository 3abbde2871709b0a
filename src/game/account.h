// The player's account as a round sees it: whether someone is logged in, their records and the
// server's tuning, and the game server's part in a round's end. The application implements it
// with its settings and its server client. A round calls it on its own thread, where a call may
// block for the server's time-out, so the application guards what it shares with its UI thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "game/progression.h"

namespace quenvalor::game {

// Who is logged in, as a number that every log-in and every log-out changes: a round's end reads,
// keeps and sends what it does under the log-in in which it began.
using Login = std::uint64_t;

struct Profile {
    PlayerRecords records;
    // The scores of the last round that the server took; empty when the profile lacks them.
    std::optional<RoundScores> scores;
};

class Account {
public:
    virtual ~Account() = default;

    [[nodiscard]] virtual bool is_logged_in() const = 0;
    [[nodiscard]] virtual Login login() const = 0;
    // The connectivity probe.
    [[nodiscard]] virtual bool is_connected() = 0;
    [[nodiscard]] virtual std::string nickname() const = 0;
    [[nodiscard]] virtual Tuning tuning() const = 0;

    // The records kept on this device.
    [[nodiscard]] virtual PlayerRecords records() const = 0;
    // Each of the calls that take a `login` does nothing, and answers as a failure does, once that
    // log-in has ended.
    virtual void keep_records(Login login, const PlayerRecords& records) = 0;

    // The server. Each call fails quietly, and the server client logs why.
    // True when the server took the scores.
    virtual bool upload_scores(Login login, const RoundScores& scores) = 0;
    [[nodiscard]] virtual std::optional<Profile> fetch_profile(Login login) = 0;
    virtual void upload_records(Login login, const PlayerRecords& records) = 0;
};

}  // namespace quenvalor::game
