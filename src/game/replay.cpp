/*
 * Queues the replay through the link in one pass, where a running offset gives each play its due
 * time. With no finished tricks and no play in progress it posts nothing and returns zero.
 */
#include "game/replay.h"

namespace quenvalor::game {
namespace {

constexpr Seconds kPlayShown{1};

}  // namespace

Seconds post_replay(const Link& link, std::span<const rules::Trick> tricks,
                    const rules::Trick& in_progress, rules::Trump trump) {
    if (tricks.empty() && in_progress.empty()) return {};
    link.show_message({.notice = Notice::ReplayStarted});
    Seconds shown{};
    const auto clear = [&] {
        link.post(shown + kPostDelay, [](Table& table) { table.clear_trick_display(); });
    };
    const auto post_plays = [&](const rules::Trick& trick) {
        for (const rules::Play& play : trick) {
            // Sorted as a copy, so the recorded trick keeps its order.
            rules::Cards cards = play.cards;
            rules::sort_cards(cards, trump);
            link.post(shown + kPostDelay, [seat = play.player_id, cards](Table& table) {
                table.update_trick_display(seat, cards);
            });
            // The offset stays in unscaled round time, because post() and the caller's pause()
            // each apply the scale. Ten plays return 10 seconds.
            shown += kPlayShown;
        }
    };
    clear();
    for (const rules::Trick& trick : tricks) {
        post_plays(trick);
        // The next trick's first play follows the clearing at once.
        clear();
    }
    post_plays(in_progress);
    link.show_message({.notice = Notice::ReplayComplete}, shown);
    return shown;
}

}  // namespace quenvalor::game
