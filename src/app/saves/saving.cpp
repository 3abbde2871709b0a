// Saving needs the network, which the probe asks first. The file is written before the server is
// told, and the server keeps the save's id with the attackers' points of the snapshot's own moment
// and a load count of 0. What comes of it is the server's word (services/answer.h):
// - taken: the server names the save from now on, and the unsettled rounds go;
// - refused: the file goes back to what it held, so that file and server still agree on the save
//   before;
// - no answer: the server may or may not have taken it. The file keeps the new round, and the
//   round before joins the unsettled ones, so that Load can take whichever the server's copy
//   names.

#include <algorithm>

#include "app/dialogs/message_popup.h"
#include "app/saves/saved_round.h"
#include "app/saves/saves.h"
#include "app/shell.h"
#include "app/startup/network.h"
#include "bridge/files.h"
#include "bridge/log.h"
#include "services/http.h"
#include "services/serverlink.h"

namespace quenvalor::app::saves {
namespace {

using bridge::Object;
using bridge::root_log;
using bridge::Text;

constexpr bridge::Import kLocalvault{"Quen5Code.localvault"};
constexpr bridge::Seconds kPopupDelay = 0.1s;
// The most that the server takes.
constexpr game::Score kMostSavedScore = 200;

constexpr Text kOfflineTitle{"No Network Connection", "没有连接网络"};
constexpr Text kFailedTitle{"Cannot Save Game", "无法保存存档"};
constexpr Text kCannotSave{"Unable to save game state.", "无法保存游戏状态。"};
constexpr Text kUnconfirmedTitle{"Save Not Confirmed", "存档未确认"};
constexpr Text kUnconfirmed{
    "The save may not have reached the server.\nLoad will resume the round that it kept.",
    "存档可能未送达服务器。\n读档时将恢复服务器保存的那一局。"};

void show_warning(const Text& title, const Text& message) {
    const Shell& shell = app::shell();
    post_warning_popup(kPopupDelay, shell.text(title), shell.text(message));
}

void put_back(const Object& path, const Object& before) {
    try {
        if (before.is_none()) {
            path.call("unlink", "missing_ok"_a = true);
        } else {
            bridge::write_atomically(path, nb::borrow<nb::bytes>(before));
        }
    } catch (const nb::python_error& error) {
        root_log.error("Could not put the saved game state back: {}", error);
    }
}

services::Word send_save(const Shell& shell, const game::SavedRound& saved) {
    const std::string& id = saved.snapshot.game_state_id;
    return services::update_game_state(
               shell.api_client, nb::str(id.c_str()), nb::int_(0),
               nb::int_(std::min(saved.total_attack_score, kMostSavedScore)))
        .word;
}

// The round before stays loadable beside the new one, once, and only while it is a round at all.
void keep_before(const Object& before) {
    try {
        if (!read_snapshot(before)) return;
        nb::list records;
        records.append(before);
        records.attr("extend")(unsettled_records());
        keep_unsettled(as_unsettled(records));
    } catch (const nb::python_error& error) {
        root_log.error("Could not keep the saved game state before: {}", error);
    }
}

void settle() {
    try {
        forget_unsettled();
    } catch (const nb::python_error& error) {
        root_log.error("Could not remove the unsettled game states: {}", error);
    }
}

}  // namespace

void save_game_state_local(Shell& shell) {
    // All that this press sends shares one time-out.
    const services::ActionScope action;
    const std::optional<game::SavedRound> saved = shell.game.saved_round();
    if (!saved) {
        root_log.warning("No game state to save.");
        return;
    }
    if (!is_connected(shell.config.probe_host, shell.config.probe_port)) {
        show_warning(kOfflineTitle, kCannotSave);
        return;
    }

    root_log.info("Saving game state locally");
    const Object path = kLocalvault.call("game_state_path");
    Object before_file;
    Object before;
    try {
        before_file = kLocalvault.call("read_game_state_file");
        before = kLocalvault.call("load_game_state");
        kLocalvault.call("save_game_state", to_record(saved->snapshot));
    } catch (const nb::python_error& error) {
        root_log.error("Could not save the game state: {}", error);
        show_warning(kFailedTitle, kCannotSave);
        return;
    }
    switch (send_save(shell, *saved)) {
        case services::Word::Taken: settle(); break;
        case services::Word::Refused:
            put_back(path, before_file);
            show_warning(kFailedTitle, kCannotSave);
            break;
        case services::Word::NoAnswer:
            root_log.warning("The server may not have the save; the one before is kept.");
            keep_before(before);
            show_warning(kUnconfirmedTitle, kUnconfirmed);
            break;
    }
}

}  // namespace quenvalor::app::saves
