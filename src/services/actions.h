// One action of the player, a press of Login say, may set off several calls to the server, one
// after another on the UI thread, and the window waits for them all: a log-in through the form
// makes five. Those calls share one time-out. Each gets no more than its action has left, and once
// one of them has timed out or found no connection, the rest fail at once, as calls without a
// connection do; so no press holds the window for longer than one time-out in all.
//
// An action belongs to the thread that began it: the calls of other threads, the start-up's or a
// round's, keep their own time-outs whole. Plain C++, so that the core tests can check it.
#pragma once

#include <chrono>
#include <map>
#include <mutex>
#include <thread>

namespace quenvalor::services {

class Actions {
public:
    using Clock = std::chrono::steady_clock;
    using Duration = std::chrono::duration<double>;

    // Begins an action on this thread, or goes on with the one that it is in, whose time-out
    // holds.
    void begin(Duration limit);
    // Ends what `begin` began: the action ends with the last of its ends.
    void end();

    // What a call that this thread starts now may take of its own `timeout`: all of it outside an
    // action; within one, no more than the action has left, and nothing once the action has failed
    // or its time is spent.
    [[nodiscard]] Duration allowance(Duration timeout) const;
    // A call of this thread's action timed out or found no connection.
    void fail();
    // Whether that happened in the action that this thread is in.
    [[nodiscard]] bool has_failed() const;

private:
    struct Open {
        Clock::time_point due;
        int depth = 0;
        bool has_failed = false;
    };

    mutable std::mutex mutex_;
    std::map<std::thread::id, Open> open_;
};

}  // namespace quenvalor::services
