/*
 * Keeps delayed table changes in one list sorted by due time, and adds up the long gaps between
 * window frames.
 */
#include "game/board.h"

#include <algorithm>
#include <utility>

namespace quenvalor::game {

void PostQueue::add(Seconds due, RoundId round, Show show) {
    // Searching past equal times keeps ties in posting order and the list sorted, which the search
    // in `take_due` relies on.
    const auto place = std::ranges::upper_bound(posts_, due, {}, &Post::due);
    posts_.insert(place, {.due = due, .round = round, .show = std::move(show)});
}

std::vector<Show> PostQueue::take_due(Seconds now, RoundId round) {
    const auto end = std::ranges::upper_bound(posts_, now, {}, &Post::due);
    std::vector<Show> due;
    for (auto post = posts_.begin(); post != end; ++post) {
        if (post->round == round) due.push_back(std::move(post->show));
    }
    posts_.erase(posts_.begin(), end);
    return due;
}

void PostQueue::drop_all_but(RoundId round) {
    std::erase_if(posts_, [&](const Post& post) { return post.round != round; });
}

namespace {

Seconds counted_gap(Seconds gap) {
    // A gap counts whole or not at all: 0.9 s adds nothing, 1.5 s adds 1.5.
    return gap >= kUnansweredGap ? gap : Seconds{};
}

}  // namespace

void FrameGaps::note_frame(Seconds now) {
    if (last_frame_) closed_gaps_ += counted_gap(now - *last_frame_);
    last_frame_ = now;
}

Seconds FrameGaps::unanswered(Seconds now) const {
    if (!last_frame_) return {};
    return closed_gaps_ + counted_gap(now - *last_frame_);
}

}  // namespace quenvalor::game
