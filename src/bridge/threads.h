// Background threads, and an end to them. A thread that is still inside C++ when the interpreter
// finalises aborts the process, so they are all stopped and joined first.
#pragma once

#include <stop_token>
#include <utility>
#include <vector>

#include "bridge/callback.h"
#include "bridge/clock.h"
#include "bridge/python.h"

namespace quenvalor::bridge {

class Threads {
public:
    // Runs a callback on a new thread, which starts out holding the GIL. An error that escapes it
    // is logged.
    template <typename F, typename... Bound>
    void spawn(const char* name, F function, Bound&&... bound) {
        start(name, callback(function, std::forward<Bound>(bound)...));
    }

    // Sleeps without the GIL. False when the stop came first.
    [[nodiscard]] bool pause(Seconds duration) const;

    [[nodiscard]] std::stop_token stop_token() const { return stop_.get_token(); }
    [[nodiscard]] bool is_stopping() const { return stop_.stop_requested(); }
    void request_stop() { stop_.request_stop(); }

    // Requests the stop and waits for every thread. False when one is still busy after `patience`.
    [[nodiscard]] bool join(Seconds patience);

private:
    void start(const char* name, const Object& work);

    std::stop_source stop_;
    std::vector<Object> threads_;
};

// Flushes the log and ends the process without finalising the interpreter: the one clean way out
// while a thread waits for a server.
[[noreturn]] void exit_at_once(int status);

}  // namespace quenvalor::bridge
