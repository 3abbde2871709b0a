// Debounced binding. The callback runs at once on the first firing of an event, and not again until
// the pause has passed, so a double click acts once.

#include <chrono>
#include <optional>

#include "bridge/callback.h"
#include "bridge/clock.h"

namespace quenvalor::widgets {
namespace {

using bridge::Object;
using bridge::Seconds;
using Clock = std::chrono::steady_clock;

struct Pacer {
    Seconds pause;
    std::optional<Clock::time_point> last_call;
};

void fire(Pacer& pacer, const Object& callback, const nb::args& extra, const nb::kwargs& keywords,
          const nb::args& event) {
    const auto now = Clock::now();
    if (pacer.last_call && now - *pacer.last_call < pacer.pause) return;
    pacer.last_call = now;
    callback(*event, *extra, **keywords);
}

void bind_debounced_once(const Object& widget, const char* event, const Object& callback,
                         double pause, const nb::args& extra, const nb::kwargs& keywords) {
    widget.call("bind", nb::arg(event) = bridge::callback(fire, Pacer{Seconds(pause)}, callback,
                                                          extra, keywords));
}

}  // namespace

NB_MODULE(callpacer, module) {
    module.def("bind_debounced_once", bind_debounced_once);
}

}  // namespace quenvalor::widgets
