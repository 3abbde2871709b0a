// Saving needs the network, which the probe asks first. The file is written before the server is
// told, and the server keeps the save's id with the attackers' points of the snapshot's own moment
// and a load count of 0. What comes of it is one of three:
// - a 200: the server has taken the save, and names it from now on;
// - another status that the server sent: it has refused it, and the file goes back to what it
//   held, so that file and server still agree on the save before;
// - no answer (a time-out, a connection lost, none at all): the server may or may not have taken
//   it. The file keeps the new round, and the round before joins the unsettled ones, so that Load
//   can take whichever the server's copy names.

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
constexpr Text kUnconfirmedTitle{"Save Not Confirmed", "存档未确认"};
constexpr Text kUnconfirmed{
    "The save may not have reached the server.\nLoad will resume the round that it kept.",
    "存档可能未送达服务器。\n载入时将恢复服务器保存的那一局。"};

enum class Outcome { Taken, Refused, Unknown };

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

// The server's word on the save, as its status tells it: the link answers a call that had no reply
// with an offline reply of status 0. A 200 counts even when its body cannot be read. A failure is
// logged as the link's own calls log theirs.
Outcome send_save(Shell& shell, const game::SavedRound& saved) {
    nb::dict body;
    const std::string& id = saved.snapshot.game_state_id;
    if (!id.empty()) body["game_state_id"] = id;
    body["game_state_load_count"] = 0;
    body["game_state_total_score"] = std::min(saved.total_attack_score, kMostSavedScore);
    const Object reply = shell.api_client.call("request", "PATCH", "/profile/gamestate/",
                                               "json"_a = std::move(body));
    const int status = services::status_of(reply);
    if (status == 200) return Outcome::Taken;
    services::guarded(
        [&] {
            root_log.error("Failed to update game state: {}",
                           services::loggable(services::body_of(reply)));
        },
        [&](const std::exception& error) {
            root_log.error("Failed to update game state: {}", services::loggable(error));
        });
    return status == 0 ? Outcome::Unknown : Outcome::Refused;
}

// The round before stays loadable beside the new one, newest first, once each, and only while it
// is a round at all.
void keep_unsettled(const Object& before) {
    try {
        if (!read_snapshot(before)) return;
        const std::optional<std::string> id = game_state_id_of(before);
        nb::list kept;
        kept.append(before);
        for (const nb::handle each : unsettled_records()) {
            if (nb::len(kept) == kMostUnsettled) break;
            if (game_state_id_of(each) != id) kept.append(each);
        }
        kLocalvault.call("save_unsettled_states", kept);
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
        case Outcome::Taken: settle(); break;
        case Outcome::Refused:
            put_back(path, before_file);
            show_warning(kFailedTitle, kCannotSave);
            break;
        case Outcome::Unknown:
            root_log.warning("The server may not have the save; the one before is kept.");
            keep_unsettled(before);
            show_warning(kUnconfirmedTitle, kUnconfirmed);
            break;
    }
}

}  // namespace quenvalor::app::saves
