// What the round threads share with the UI thread, and the one mutex that guards all of it: the
// table changes that wait for the UI thread, and the tallies of the whole run. Nothing calls out of
// the program while holding the mutex.
#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

#include "game/pace.h"
#include "game/table.h"

namespace quenvalor::game {

// A change of the table, made on the UI thread. It carries copies of all that it shows.
using Show = std::function<void(Table&)>;

// Each round has its own number, and only the current round's posts reach the table.
using RoundId = std::uint64_t;

class PostQueue {
public:
    // Posts that fall due at the same moment are shown in the order of posting.
    void add(Seconds due, RoundId round, Show show);
    // The posts of `round` that are due by `now`, in order; the posts of other rounds are dropped.
    [[nodiscard]] std::vector<Show> take_due(Seconds now, RoundId round);
    void drop_all_but(RoundId round);

private:
    struct Post {
        Seconds due;
        RoundId round;
        Show show;
    };

    std::vector<Post> posts_;
};

// A gap this long between two frames of the window is time in which it did not answer.
inline constexpr Seconds kUnansweredGap{1};

// The frames of the window, as the UI thread draws them, and the time in which it drew none: while
// a call to a server holds the UI thread, the person can do nothing, so their thinking time must
// not run. Until a first frame is noted nothing counts as unanswered.
class FrameGaps {
public:
    void note_frame(Seconds now);
    // The time until `now` spent in gaps of at least `kUnansweredGap`, the gap still open included.
    [[nodiscard]] Seconds unanswered(Seconds now) const;

private:
    std::optional<Seconds> last_frame_;
    Seconds closed_gaps_{};
};

struct Board {
    std::mutex mutex;
    PostQueue posts;
    FrameGaps frames;
    RoundId current_round = 0;
    // The rounds finished in this run, and those since the last reminder to log in.
    int num_rounds_played = 0;
    int register_reminder_count = 0;
};

}  // namespace quenvalor::game
