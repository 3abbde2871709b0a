// A round's line to the UI thread and to the clock. It posts table changes for its own round only,
// scales every delay and pause by the test seam's factor, and once its round is stopped it posts
// nothing more and throws Stopped out of the next pause.
#pragma once

#include <exception>
#include <source_location>
#include <stop_token>
#include <string>

#include "game/board.h"
#include "game/pace.h"
#include "game/table.h"

namespace quenvalor::game {

// Thrown on the round thread when the round has been stopped; the round ends there.
struct Stopped : std::exception {
    [[nodiscard]] const char* what() const noexcept override { return "the round was stopped"; }
};

inline constexpr Seconds kPostDelay{0.1};

void disable_calling_buttons(Table& table);

class Link {
public:
    Link(Board& board, Pace& pace, RoundId round, std::stop_token stop, double time_scale)
        : board_(&board), pace_(&pace), round_(round), stop_(std::move(stop)), scale_(time_scale) {}

    [[nodiscard]] Board& board() const { return *board_; }
    [[nodiscard]] RoundId round() const { return round_; }
    [[nodiscard]] bool is_stopped() const { return stop_.stop_requested(); }
    // Throws Stopped when the round has been stopped.
    void check() const;

    // Shows a change on the table once `delay` has passed. Takes the board's mutex.
    void post(Seconds delay, Show show) const;
    void show_message(Message message, Seconds delay = kPostDelay) const;
    void enable_button(Button button, bool is_enabled, Seconds delay = kPostDelay) const;
    void play_sound(Sound sound) const;
    void log(LogLevel level, std::string line,
             std::source_location where = std::source_location::current()) const;

    void pause(Seconds duration) const;
    // Waits for the person until the clock shows `deadline`, or less when woken.
    void wait_until(Seconds deadline) const;
    void wake() const { pace_->wake(); }
    [[nodiscard]] Seconds now() const { return pace_->now(); }
    // The time until now in which the window drew no frame for a second or more. Takes the
    // board's mutex.
    [[nodiscard]] Seconds unanswered() const;
    // What `duration` of round time takes on the clock.
    [[nodiscard]] Seconds scaled(Seconds duration) const { return duration * scale_; }

private:
    Board* board_;
    Pace* pace_;
    RoundId round_;
    std::stop_token stop_;
    double scale_;
};

}  // namespace quenvalor::game
