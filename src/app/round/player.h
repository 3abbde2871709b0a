// The player's account as a round sees it: the log-in of the shell's session, the settings'
// nickname, the records and the server's tuning that the shell keeps, and the server client for
// the round's end. The UI thread changes the shell only while it holds the GIL, so the round
// thread reads and writes it under the GIL too; a server call holds the GIL only between the
// waits of its request.
#pragma once

#include <optional>
#include <string>

#include "game/account.h"

namespace quenvalor::app {

class Shell;

class PlayerAccount final : public game::Account {
public:
    explicit PlayerAccount(Shell& shell) : shell_(shell) {}

    [[nodiscard]] bool is_logged_in() const override;
    [[nodiscard]] bool is_connected() override;
    [[nodiscard]] std::string nickname() const override;
    [[nodiscard]] game::Tuning tuning() const override;

    [[nodiscard]] game::PlayerRecords records() const override;
    void keep_records(const game::PlayerRecords& records) override;

    bool upload_scores(const game::RoundScores& scores) override;
    [[nodiscard]] std::optional<game::Profile> fetch_profile() override;
    void upload_records(const game::PlayerRecords& records) override;

private:
    Shell& shell_;
};

}  // namespace quenvalor::app
