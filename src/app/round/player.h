// The player's account as a round sees it: the log-in of the shell's session, the settings'
// nickname, the records and the server's tuning that the shell keeps, and the server client for
// the round's end. What the round's end reads, keeps and sends belongs to the log-in under which
// it began: once that has ended, each of them is dropped, so that a round or a profile of one
// account never reaches another. The UI thread changes the shell only while it holds the GIL, so
// the round thread reads and writes it under the GIL too; a server call holds the GIL only between
// the waits of its request.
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
    [[nodiscard]] game::Login login() const override;
    [[nodiscard]] bool is_connected() override;
    [[nodiscard]] std::string nickname() const override;
    [[nodiscard]] game::Tuning tuning() const override;

    [[nodiscard]] game::PlayerRecords records() const override;
    void keep_records(game::Login login, const game::PlayerRecords& records) override;

    bool upload_scores(game::Login login, const game::RoundScores& scores) override;
    [[nodiscard]] std::optional<game::Profile> fetch_profile(game::Login login) override;
    void upload_records(game::Login login, const game::PlayerRecords& records) override;

private:
    // Whether the log-in is still the session's; otherwise logs that what `what` names is dropped.
    [[nodiscard]] bool is_current(game::Login login, const char* what) const;

    Shell& shell_;
};

}  // namespace quenvalor::app
