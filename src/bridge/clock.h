// Kivy's clock, which runs callbacks on the UI thread between frames.
#pragma once

#include <chrono>
#include <utility>

#include "bridge/callback.h"
#include "bridge/python.h"

namespace quenvalor {
using namespace std::chrono_literals;
}

namespace quenvalor::bridge {

using Seconds = std::chrono::duration<double>;

Object schedule_once(const Object& callable, Seconds delay);
Object schedule_interval(const Object& callable, Seconds interval);

// Runs a callback on the UI thread after the delay. Any thread may call this, with or without the
// GIL, as long as it holds the GIL for any Python objects that it binds.
template <typename F, typename... Bound>
void post(Seconds delay, F function, Bound&&... bound) {
    const nb::gil_scoped_acquire gil;
    schedule_once(callback(function, std::forward<Bound>(bound)...), delay);
}

}  // namespace quenvalor::bridge
