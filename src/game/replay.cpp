#include "game/replay.h"

namespace quenvalor::game {
namespace {

constexpr Seconds kTrickShown{1};

}  // namespace

void show_trick(Table& table, const rules::Trick& trick, rules::Trump trump) {
    for (const rules::Play& play : trick) {
        rules::Cards cards = play.cards;
        rules::sort_cards(cards, trump);
        table.update_trick_display(play.player_id, cards);
    }
}

Seconds post_replay(const Link& link, std::span<const rules::Trick> tricks,
                    const rules::Trick& in_progress, rules::Trump trump) {
    if (tricks.empty() && in_progress.empty()) return {};
    link.show_message({.notice = Notice::ReplayStarted});
    Seconds delay = kPostDelay;
    const auto post_trick = [&](const rules::Trick& trick) {
        link.post(delay, [=](Table& table) {
            table.clear_trick_display();
            show_trick(table, trick, trump);
        });
        delay += kTrickShown;
    };
    for (const rules::Trick& trick : tricks) {
        post_trick(trick);
    }
    post_trick(in_progress);
    link.show_message({.notice = Notice::ReplayComplete}, delay);
    return delay;
}

}  // namespace quenvalor::game
