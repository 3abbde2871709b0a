// Saving needs the network, which the probe asks first. The file is written before the server is
// told, and the server keeps the save's id with the attackers' points of the snapshot's own moment
// and a load count of 0. When the server does not take it, the file goes back to what it held, so
// that file and server still agree on the save before.

#include <algorithm>

#include "app/dialogs/message_popup.h"
#include "app/saves/saved_round.h"
#include "app/saves/saves.h"
#include "app/shell.h"
#include "app/startup/network.h"
#include "bridge/files.h"
#include "bridge/log.h"
#include "services/http.h"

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

void show_cannot_save(const Text& title) {
    const Shell& shell = app::shell();
    post_warning_popup(kPopupDelay, shell.text(title), shell.text(kCannotSave));
}

// The file as it was, to put back; none when there was none.
std::optional<nb::bytes> read_file(const Object& path) {
    if (!path.call<bool>("exists")) return std::nullopt;
    return path.call<nb::bytes>("read_bytes");
}

void put_back(const Object& path, const std::optional<nb::bytes>& before) {
    try {
        if (before) {
            bridge::write_atomically(path, *before);
        } else {
            path.call("unlink", "missing_ok"_a = true);
        }
    } catch (const nb::python_error& error) {
        root_log.error("Could not put the saved game state back: {}", error);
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
        show_cannot_save(kOfflineTitle);
        return;
    }

    root_log.info("Saving game state locally");
    const Object path = kLocalvault.call("game_state_path");
    std::optional<nb::bytes> before;
    try {
        before = read_file(path);
        kLocalvault.call("save_game_state", to_record(saved->snapshot));
    } catch (const nb::python_error& error) {
        root_log.error("Could not save the game state: {}", error);
        show_cannot_save(kFailedTitle);
        return;
    }
    const std::string& id = saved->snapshot.game_state_id;
    const Object taken = shell.api_client.call(
        "update_game_state",
        "game_state_id"_a = id.empty() ? Object(nb::none()) : Object(nb::str(id.c_str())),
        "load_count"_a = 0,
        "game_state_total_score"_a = std::min(saved->total_attack_score, kMostSavedScore));
    if (taken.is_none()) {
        put_back(path, before);
        show_cannot_save(kFailedTitle);
    }
}

}  // namespace quenvalor::app::saves
