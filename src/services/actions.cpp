/*
 * Keeps one open action per thread in a map keyed by thread id. The mutex guards the map because
 * threads share it, though each call touches only its own thread's entry.
 */
#include "services/actions.h"

#include <algorithm>

namespace quenvalor::services {

void Actions::begin(Duration limit) {
    const std::scoped_lock lock(mutex_);
    // A nested `begin` finds the existing entry and only deepens it, so the first deadline and any
    // failure stand.
    const auto [open, is_new] = open_.try_emplace(std::this_thread::get_id());
    if (is_new)
        open->second.due = Clock::now() + std::chrono::duration_cast<Clock::duration>(limit);
    ++open->second.depth;
}

void Actions::end() {
    const std::scoped_lock lock(mutex_);
    const auto open = open_.find(std::this_thread::get_id());
    // Erasing the entry also forgets the failure, so the thread's next action starts afresh.
    if (open != open_.end() && --open->second.depth == 0) open_.erase(open);
}

Actions::Duration Actions::allowance(Duration timeout) const {
    const std::scoped_lock lock(mutex_);
    const auto open = open_.find(std::this_thread::get_id());
    if (open == open_.end()) return timeout;
    if (open->second.has_failed) return Duration::zero();
    const Duration left = open->second.due - Clock::now();
    // Time left may be negative once the deadline has passed, hence the lower bound. With 8
    // seconds left, a timeout of 30 becomes 8 and one of 5 stays 5.
    return std::clamp(left, Duration::zero(), timeout);
}

void Actions::fail() {
    const std::scoped_lock lock(mutex_);
    const auto open = open_.find(std::this_thread::get_id());
    if (open != open_.end()) open->second.has_failed = true;
}

bool Actions::has_failed() const {
    const std::scoped_lock lock(mutex_);
    const auto open = open_.find(std::this_thread::get_id());
    return open != open_.end() && open->second.has_failed;
}

}  // namespace quenvalor::services
