/*
 * Runs C++ callbacks on Python daemon threads that share one stop flag and are kept in a list
 * until they end. Starting a thread also drops the ended ones; joining raises the flag, which cuts
 * short a wait in pause, and then measures the listed threads against one deadline. Once the flag
 * is up, start does nothing.
 */
#include "bridge/threads.h"

#include <algorithm>
#include <condition_variable>
#include <cstdlib>
#include <mutex>

#include "bridge/log.h"

namespace quenvalor::bridge {
namespace {

constexpr Import Thread{"threading", "Thread"};

void run_logged(const char* name, const Object& work) {
    try {
        work();
    } catch (const std::exception& error) {
        root_log.exception(error, "The {} thread failed: {}", name, error);
    }
}

bool has_ended(const Object& thread) {
    return !thread.call<bool>("is_alive");
}

}  // namespace

void Threads::start(const char* name, const Object& work) {
    if (is_stopping()) return;
    const Object thread =
        Thread("target"_a = callback(run_logged, name, work), "name"_a = name, "daemon"_a = true);
    thread.call("start");

    // Any call into Python may let another thread in, so none is made while the list is changing.
    threads_.push_back(thread);
    // Walks a copy, since a start on another thread during is_alive could reallocate threads_.
    // Erasing by identity does nothing if the entry has already gone.
    for (const Object& other : std::vector(threads_)) {
        if (has_ended(other)) std::erase_if(threads_, [&](const Object& t) { return t.is(other); });
    }
}

bool Threads::pause(Seconds duration) const {
    const nb::gil_scoped_release no_gil;
    std::mutex mutex;
    std::unique_lock lock(mutex);
    // The predicate never holds, so only the time-out or a stop request ends the wait, not a
    // spurious wake-up.
    std::condition_variable_any().wait_for(lock, stop_token(), duration, [] { return false; });
    return !is_stopping();
}

bool Threads::join(Seconds patience) {
    request_stop();
    const auto deadline = std::chrono::steady_clock::now() + patience;
    // The patience is shared: of 5 seconds, a first thread that takes 3 leaves 2 for the next.
    // Past the deadline the time is clamped to 0, which merely polls. The first thread still alive
    // ends the walk with false.
    return std::ranges::all_of(std::exchange(threads_, {}), [&](const Object& thread) {
        const Seconds left = deadline - std::chrono::steady_clock::now();
        thread.call("join", std::max(left.count(), 0.0));
        return has_ended(thread);
    });
}

void exit_at_once(int status) {
    Import{"logging", "shutdown"}();
    // _Exit runs no destructors or atexit handlers, so logging has to be shut down before it.
    std::_Exit(status);
}

}  // namespace quenvalor::bridge
