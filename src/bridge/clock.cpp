/*
 * Hands callables to Kivy's clock with the wait as a plain number of seconds, so 500ms arrives
 * there as 0.5.
 */
#include "bridge/clock.h"

namespace quenvalor::bridge {
namespace {

constexpr Import Clock{"kivy.clock", "Clock"};

}  // namespace

Object schedule_once(const Object& callable, Seconds delay) {
    return Clock.call("schedule_once", callable, delay.count());
}

Object schedule_interval(const Object& callable, Seconds interval) {
    return Clock.call("schedule_interval", callable, interval.count());
}

}  // namespace quenvalor::bridge
