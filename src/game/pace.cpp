/*
 * Measures time from the object's construction and puts the round thread to sleep until a time
 * limit, a stop or, in wait() only, a wake.
 */
#include "game/pace.h"

#include <utility>

namespace quenvalor::game {

Seconds SteadyPace::now() const {
    return std::chrono::steady_clock::now() - start_;
}

bool SteadyPace::pause(Seconds duration, std::stop_token stop) {
    return sleep(duration, stop, false);
}

bool SteadyPace::wait(Seconds limit, std::stop_token stop) {
    return sleep(limit, stop, true);
}

// The flag is set under the mutex so that a waiter cannot miss it between testing it and falling
// asleep.
void SteadyPace::wake() {
    {
        const std::scoped_lock lock(mutex_);
        is_woken_ = true;
    }
    woken_.notify_all();
}

// A pause never reaches the exchange, so a wake during it stays set for the next wait. Running out
// of time and being woken both return true.
bool SteadyPace::sleep(Seconds duration, const std::stop_token& stop, bool is_wakeable) {
    const auto until = std::chrono::steady_clock::now() +
                       std::chrono::duration_cast<std::chrono::steady_clock::duration>(duration);
    std::unique_lock lock(mutex_);
    // A wake that came while nobody waited still counts: the person may have answered just before.
    woken_.wait_until(lock, stop, until,
                      [&] { return is_wakeable && std::exchange(is_woken_, false); });
    return !stop.stop_requested();
}

}  // namespace quenvalor::game
