/*
 * Keeps the time of the last firing let through beside each callback, and compares each new firing
 * with it.
 */
#include "bridge/pacer.h"

#include <chrono>
#include <optional>

#include "bridge/callback.h"

namespace quenvalor::bridge {
namespace {

using Clock = std::chrono::steady_clock;

struct Pacer {
    Seconds pause;
    std::optional<Clock::time_point> last_call;
};

void fire(Pacer& pacer, const Object& callable, const nb::args& extra, const nb::kwargs& keywords,
          const nb::args& event) {
    const auto now = Clock::now();
    // A dropped firing does not renew the pause: at 1 s, of firings at 0, 0.6 and 1.2 s the first
    // and third run.
    if (pacer.last_call && now - *pacer.last_call < pacer.pause) return;
    // Set before the call, so that a call that raises still counts.
    pacer.last_call = now;
    callable(*event, *extra, **keywords);
}

}  // namespace

Object paced(const Object& callable, Seconds pause, const nb::args& extra,
             const nb::kwargs& keywords) {
    return callback(fire, Pacer{pause, std::nullopt}, callable, extra, keywords);
}

}  // namespace quenvalor::bridge
