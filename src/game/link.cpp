/*
 * Turns a round's requests into timed posts on the shared board, and its pauses into waits on the
 * pace. The display helpers wrap a Table call in a lambda that holds its own copies, because it
 * runs later, and hand it to post(). A stop drops posts silently but leaves check(), pause() and
 * wait_until() by throwing Stopped.
 */
#include "game/link.h"

#include <mutex>
#include <utility>

namespace quenvalor::game {

void disable_calling_buttons(Table& table) {
    for (const rules::Suit suit : rules::SUITS) {
        table.enable_calling_button(suit, false);
    }
    for (const rules::Suit suit : rules::JOKERS) {
        table.enable_calling_button(suit, false);
    }
}

void Link::check() const {
    if (is_stopped()) throw Stopped{};
}

void Link::post(Seconds delay, Show show) const {
    // The delay counts from this call: 0.1 at a scale of 0.5 is due 0.05 seconds from now.
    const Seconds due = pace_->now() + scaled(delay);
    const std::scoped_lock lock(board_->mutex);
    // The stop is requested under the same mutex, so nothing gets in after it.
    if (!is_stopped()) board_->posts.add(due, round_, std::move(show));
}

void Link::show_message(Message message, Seconds delay) const {
    post(delay, [message](Table& table) { table.show_message(message); });
}

void Link::enable_button(Button button, bool is_enabled, Seconds delay) const {
    post(delay, [=](Table& table) { table.enable_button(button, is_enabled); });
}

void Link::play_sound(Sound sound) const {
    post({}, [sound](Table& table) { table.play_sound(sound); });
}

void Link::log(LogLevel level, std::string line, std::source_location where) const {
    post({}, [=, line = std::move(line)](Table& table) { table.log(level, line, where); });
}

void Link::pause(Seconds duration) const {
    if (!pace_->pause(scaled(duration), stop_)) throw Stopped{};
}

Seconds Link::unanswered() const {
    const Seconds now = pace_->now();
    const std::scoped_lock lock(board_->mutex);
    return board_->frames.unanswered(now);
}

// The deadline is a clock time that is already scaled, so it is not scaled again. A wake also
// returns normally, so the caller must look at its condition again.
void Link::wait_until(Seconds deadline) const {
    if (!pace_->wait(deadline - pace_->now(), stop_)) throw Stopped{};
}

}  // namespace quenvalor::game
