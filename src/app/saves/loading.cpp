// Loading ends the round in play first, whatever comes of it. A saved round must then be there and
// readable, the player logged in, and the server's copy must name it and have been loaded no more
// than the tuning allows. The rounds that it may name are the saved-round file's and the unsettled
// ones that saves without an answer kept, newest first. The one named becomes the file's, and those
// newer than it stay unsettled, with it last, since a save of one whose answer never came may
// still land after the copy was read. The server counts the load before the round is taken
// up again, with the attackers' points that it kept: a refused count loads nothing, and one
// without an answer, which the server may have counted, loads the round.

#include <algorithm>
#include <cstddef>
#include <vector>

#include "app/dialogs/message_popup.h"
#include "app/round/round.h"
#include "app/saves/saved_round.h"
#include "app/saves/saves.h"
#include "app/shell.h"
#include "bridge/log.h"
#include "bridge/record.h"
#include "services/http.h"
#include "services/server_numbers.h"
#include "services/serverlink.h"

namespace quenvalor::app::saves {
namespace {

using bridge::Object;
using bridge::root_log;
using bridge::Text;

constexpr bridge::Import kLocalvault{"Quen5Code.localvault"};
constexpr bridge::Seconds kServerDelay = 0.1s;
constexpr bridge::Seconds kPopupDelay = 0.1s;
constexpr bridge::Seconds kStartDelay = 0.5s;

constexpr Text kNoSave{"No saved game state found.", "没有存档资料."};
constexpr Text kLogInFirst{"Please log in first.", "请先登入账号."};
constexpr Text kVerifying{"Verifying saved game state...", "验证存档资料..."};
constexpr Text kNoCopy{"Cannot retrieve saved game state.", "无法获取存档资料."};
constexpr Text kMismatch{"Game state does not match the saved one.", "存档资料不匹配."};
constexpr Text kNotCounted{"The server did not count the load, so the round was not loaded.",
                           "服务器未记下这次读档，未能读档。"};
constexpr Text kLimitTitle{"Cannot Load Saved Game", "无法读档"};
constexpr Text kLimit{
    "The saved game state has been loaded {} times, \nand cannot be loaded again.",
    "该存档已读档（{}次），无法再读档。"};

// The rounds that the server's copy may name, newest first: the saved-round file's, and the
// unsettled ones, each once, at the oldest place where it stands. A Load that named an older round
// has made it the file's, though newer ones stand behind it.
struct Candidates {
    std::vector<game::RoundSnapshot> rounds;
    // The id of the file's round, when the file holds one.
    std::optional<std::string> file_id;
};

Candidates read_candidates() {
    Candidates candidates;
    std::vector<game::RoundSnapshot> all;
    if (auto snapshot = read_snapshot(kLocalvault.call("load_game_state"))) {
        candidates.file_id = snapshot->game_state_id;
        all.push_back(std::move(*snapshot));
    }
    for (const nb::handle each : unsettled_records()) {
        if (auto snapshot = read_snapshot(each)) all.push_back(std::move(*snapshot));
    }
    candidates.rounds = last_of_each(
        std::move(all), [](const game::RoundSnapshot& round) { return round.game_state_id; });
    return candidates;
}

// Whether the server's copy names the round: by its id, or by none when it has none.
bool names(const Object& copy, const game::RoundSnapshot& snapshot) {
    const std::string& id = snapshot.game_state_id;
    const std::optional<std::string> saved_id = id.empty() ? std::nullopt : std::optional(id);
    return saved_id == game_state_id_of(copy);
}

// The round named becomes the file's. The newer ones stay unsettled, since a save of one may still
// land, with the named one last; with none newer, the unsettled file goes. The files stay as they
// were when they cannot be written.
void settle(const Candidates& candidates, std::size_t named) {
    try {
        const game::RoundSnapshot& round = candidates.rounds[named];
        if (candidates.file_id != round.game_state_id) {
            kLocalvault.call("save_game_state", to_record(round));
        }
        if (named == 0) {
            forget_unsettled();
            return;
        }
        nb::list kept;
        for (std::size_t at = 0; at <= named; ++at) {
            kept.append(to_record(candidates.rounds[at]));
        }
        keep_unsettled(as_unsettled(kept));
    } catch (const nb::python_error& error) {
        root_log.error("Could not settle the saved game states: {}", error);
    }
}

void show(const Text& text) {
    const Shell& shell = app::shell();
    shell.table.show_text(shell.text(text));
}

void show_limit(std::int64_t load_count) {
    const Shell& shell = app::shell();
    post_warning_popup(kPopupDelay, shell.text(kLimitTitle),
                       kLimit.in(shell.language(), load_count - 1));
}

void start_round(const game::SavedRound& saved) {
    shell().game.load_game(saved);
}

// After the verifying text is on the screen: the server's word, then the round.
void start_load_game(const Candidates& candidates) {
    // All that this press sends shares one time-out.
    const services::ActionScope action;
    Shell& shell = app::shell();
    const Object copy = shell.api_client.call("get_game_state");
    if (!nb::isinstance<nb::dict>(copy)) {
        show(kNoCopy);
        return;
    }
    const auto named = std::ranges::find_if(
        candidates.rounds, [&](const game::RoundSnapshot& each) { return names(copy, each); });
    if (named == candidates.rounds.end()) {
        show(kMismatch);
        return;
    }
    settle(candidates, static_cast<std::size_t>(named - candidates.rounds.begin()));
    const std::int64_t load_count =
        services::number_field(copy, "game_state_load_count", services::kRecordRange, 0);
    const std::int64_t max_load_count = shell.tuning.max_load_count;
    root_log.info("Saved game state has been loaded {} times, max load count is {}.", load_count,
                  max_load_count);
    if (load_count > max_load_count) {
        show_limit(load_count);
        return;
    }
    const services::Word counted =
        services::update_game_state(shell.api_client, nb::none(),
                                    nb::int_(game::record_sum(load_count, 1)), nb::none())
            .word;
    if (counted == services::Word::Refused) {
        show(kNotCounted);
        return;
    }
    const game::Score total =
        services::number_field(copy, "game_state_total_scores", services::kSavedPointsRange, 0);
    bridge::post(kStartDelay, start_round,
                 game::SavedRound{.snapshot = *named, .total_attack_score = total});
}

}  // namespace

void load_game(Shell& shell) {
    root_log.info("Loading saved game state...");
    join_table();
    shell.game.clear_game_state();
    root_log.info("Cleared previous game state.");
    Candidates candidates = read_candidates();
    if (candidates.rounds.empty()) {
        show(kNoSave);
        return;
    }
    if (!shell.session.is_logged_in) {
        show(kLogInFirst);
        return;
    }
    show(kVerifying);
    bridge::post(kServerDelay, start_load_game, std::move(candidates));
}

}  // namespace quenvalor::app::saves
